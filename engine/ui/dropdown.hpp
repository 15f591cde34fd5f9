#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

class GameObject;
class Image;
class Text;
struct Sprite;

/// A button showing the chosen option; a click opens a list of every option below it.
///
/// The list is built as child objects of the dropdown ("Dropdown List", one "Item <i>: <text>"
/// button per option) on its own canvas sorted above everything, with a full-screen blocker
/// behind it: clicking an item chooses it and closes the list, clicking elsewhere only closes.
/// A list taller than `maxListHeight` is cut to that height and scrolls (drag or wheel): it
/// then masks a "Content" child that holds the items, scrolled so the chosen item shows.
class Dropdown final : public Selectable, public IPointerClickHandler {
public:
    /// One entry.
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    /// The entries, in display order.
    std::vector<OptionData> options;
    /// Shows the chosen option's text.
    Ref<Text> captionText;
    /// Shows the chosen option's image (optional).
    Ref<Image> captionImage;
    /// Height of one list item, canvas units.
    float itemHeight = 40.0f;
    /// Most height of the open list, canvas units (> 0); longer lists scroll inside it.
    float maxListHeight = 200.0f;
    /// Raised with the new index after each real change.
    Event<int> onValueChanged;

    /// Index of the chosen option (0 when there are none).
    [[nodiscard]] int value() const noexcept { return value_; }
    /// Chooses option `index` (clamped to the options), refreshes the caption, raises
    /// onValueChanged on a change.
    void SetValue(int index);
    /// Same without raising onValueChanged.
    void SetValueWithoutNotify(int index);
    /// Removes every option (the value becomes 0).
    void ClearOptions();
    /// Appends options.
    void AddOptions(const std::vector<OptionData>& more);
    /// Appends options given by their texts.
    void AddOptions(const std::vector<std::string>& texts);
    /// Writes the chosen option into the caption.
    void RefreshShownValue();
    /// Opens the list (nothing when open, inactive or without options).
    void Show();
    /// Closes the list.
    void Hide();
    /// True while the list is open.
    [[nodiscard]] bool IsExpanded() const;
    /// The open list object, or nullptr.
    [[nodiscard]] GameObject* listObject() const;

    void OnPointerClick(PointerEventData& data) override;
    /// Left and right step through the options with the list closed (the focus stays).
    bool OnMove(MoveDirection direction) override;
    void OnDisable() override;
    void Start() override;

private:
    void Set(int index, bool notify);
    void BuildItem(GameObject& content, int index);
    // Makes `list` a scrolling window onto a new "Content" child of `height`; returns it.
    GameObject& BuildScrollingContent(GameObject& list, float height);

    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    int value_ = 0;
};

}  // namespace engine
