/*
 * Lists saved recordings in a fixed set of rows and lets the player watch, keep or unkeep one.
 * Refresh rebuilds `listed_` from the library, fills the rows from it and ends in ShowChosen,
 * which paints the selection and the buttons. Row i always stands for listed_[i], while the
 * selection is held by name in `chosen_`, so it survives a new read that shifts the rows. Select
 * only moves the selection; ToggleKeep changes the library and then refreshes.
 */
#include "game/menu/replays_screen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/localization/localization_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/replay/replay_library.hpp"
#include "game/replay/replay_watch.hpp"
#include "game/ui/localization_helper.hpp"

namespace game {
namespace {

std::string Translated(std::string_view term) {
    // A term without a translation is shown as the term itself, so a gap in the tables stays
    // visible instead of leaving an empty label.
    return engine::LocalizationManager::GetTranslation(term).value_or(std::string(term));
}

// The mode of a recording as the menu names it.
std::string ModeCaption(const std::string& mode) {
    if (mode == "thief") {
        return Translated("THIEF_MODE");
    }
    if (mode == "police") {
        return Translated("POLICE_MODE");
    }
    if (mode == "challenge") {
        return Translated("CHALLENGE_MODE");
    }
    // Other modes are shown as stored, including the "?" that Refresh sets for a file it could not
    // read.
    return mode;
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) {
        t->text = std::move(value);
    }
}

}  // namespace

void ReplaysScreen::OnEnable() {
    buttonTokens_.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::Button* button = rows[i].button.Get();
        const int index = static_cast<int>(i);
        // A row without a button still gets an entry, 0, so that buttonTokens_[i] belongs to
        // rows[i] when OnDisable unsubscribes.
        buttonTokens_.push_back(button != nullptr ? button->onClick.Subscribe([this, index] { Select(index); }) : 0);
    }
}

void ReplaysScreen::OnDisable() {
    // Both sizes bound the loop, since `rows` is public and may have changed length since
    // OnEnable.
    for (std::size_t i = 0; i < rows.size() && i < buttonTokens_.size(); ++i) {
        if (engine::Button* button = rows[i].button.Get()) {
            button->onClick.Unsubscribe(buttonTokens_[i]);
        }
    }
    buttonTokens_.clear();
}

void ReplaysScreen::Open() {
    // With no name to find again, Refresh falls back to the first entry, the newest replay.
    chosen_.clear();
    if (engine::GameObject* p = panel.Get()) {
        p->SetActive(true);
    }
    Refresh();
}

void ReplaysScreen::Close() {
    if (engine::GameObject* p = panel.Get()) {
        p->SetActive(false);
    }
}

void ReplaysScreen::Refresh() {
    const ReplayLibrary library(engine::Application::PersistentDataPath());
    listed_.clear();
    for (const ReplayLibrary::Entry& entry : library.List()) {
        // Checked before the file is read, so no recording is opened that has no row to show it.
        if (listed_.size() >= rows.size()) {
            break;
        }
        Listed line{entry.name, entry.kept, "?", 0.0};
        // A damaged file is still listed, so it can be seen and unkept; it just shows no figures.
        if (const engine::Expected<ReplayFile> file = library.Read(entry.name)) {
            line.mode = file->mode;
            line.seconds = file->Seconds();
        } else {
            engine::LogWarn("replays: {} cannot be read: {}", entry.name, file.error());
        }
        listed_.push_back(std::move(line));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const bool shown = i < listed_.size();
        if (engine::Button* button = row.button.Get()) {
            button->gameObject()->SetActive(shown);
        }
        // Unused rows keep their old texts; only the button's object is switched off.
        if (!shown) {
            continue;
        }
        const Listed& line = listed_[i];
        SetText(row.mode, ModeCaption(line.mode));
        SetText(row.date, FormatDate(line.name));
        SetText(row.length, FormatLength(line.seconds));
        SetText(row.kept, line.kept ? Translated("KEPT") : std::string());
    }
    if (engine::Text* empty = emptyText.Get()) {
        empty->gameObject()->SetActive(listed_.empty());
    }
    // The selection stays if its name is still among the listed rows. Otherwise it moves to the
    // first row, or becomes empty when nothing is listed.
    const bool stillListed = std::any_of(listed_.begin(), listed_.end(),
                                         [this](const Listed& line) { return line.name == chosen_; });
    if (!stillListed) {
        chosen_ = listed_.empty() ? std::string() : listed_.front().name;
    }
    ShowChosen();
}

void ReplaysScreen::Select(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < listed_.size()) {
        chosen_ = listed_[static_cast<std::size_t>(index)].name;
        ShowChosen();
    }
}

void ReplaysScreen::ShowChosen() {
    const auto line = std::find_if(listed_.begin(), listed_.end(),
                                   [this](const Listed& l) { return l.name == chosen_; });
    const bool any = line != listed_.end();
    SetText(chosenText, any ? ModeCaption(line->mode) + "  " + FormatDate(line->name) : std::string());
    SetText(keepText, LocalizationHelper::GetTermTranslation(any && line->kept ? "UNKEEP_REPLAY" : "KEEP_REPLAY",
                                                             LocalizationHelper::Modifier::ToUpper));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::Button* button = rows[i].button.Get();
        auto* plate = button != nullptr ? button->GetComponent<engine::Image>() : nullptr;
        if (plate != nullptr) {
            // The index check comes first because there can be more rows than replays; rows past
            // the end get the plain colour.
            plate->color = i < listed_.size() && listed_[i].name == chosen_ ? chosenRowColor : rowColor;
        }
    }
    if (engine::Button* watch = watchButton.Get()) {
        watch->interactable = any;
    }
    if (engine::Button* keep = keepButton.Get()) {
        keep->interactable = any;
    }
}

void ReplaysScreen::Watch() {
    if (!chosen_.empty()) {
        engine::LogInfo("replays: watching {}", chosen_);
        ReplayWatch::RequestFile(chosen_);
    }
}

void ReplaysScreen::ToggleKeep() {
    const auto line = std::find_if(listed_.begin(), listed_.end(),
                                   [this](const Listed& l) { return l.name == chosen_; });
    if (line == listed_.end()) {
        return;
    }
    const ReplayLibrary library(engine::Application::PersistentDataPath());
    const engine::Expected<std::string> renamed = line->kept ? library.Unkeep(chosen_) : library.Keep(chosen_);
    if (!renamed) {
        engine::LogWarn("replays: {}", renamed.error());
        return;
    }
    // Keeping or unkeeping gives the recording a new name. It has to be taken over before Refresh,
    // which would no longer find the old one and would jump to the first row.
    chosen_ = *renamed;
    Refresh();
}

std::string ReplaysScreen::FormatDate(std::string_view name) {
    const std::size_t dash = name.find('-');
    // The first dash must be followed by at least 15 characters, date and time. In
    // "session-20270101-020304-0.slreplay" the dash is at 7, so the name needs 23 characters, and
    // the 15 from position 8 are "20270101-020304".
    if (dash == std::string_view::npos || name.size() < dash + 16) {
        return "-";
    }
    std::tm utc{};
    if (std::sscanf(std::string(name.substr(dash + 1, 15)).c_str(), "%4d%2d%2d-%2d%2d%2d", &utc.tm_year, &utc.tm_mon,
                    &utc.tm_mday, &utc.tm_hour, &utc.tm_min, &utc.tm_sec) != 6) {
        return "-";
    }
    // std::tm counts years from 1900 and months from 0, so 2027 becomes 127 and January 0. The
    // output below adds both back.
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    // timegm reads the fields as UTC; mktime would take them as local time and shift the date by
    // the zone's offset.
    const std::time_t when = timegm(&utc);
    std::tm local{};
    if (when == static_cast<std::time_t>(-1) || localtime_r(&when, &local) == nullptr) {
        return "-";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

std::string ReplaysScreen::FormatLength(double seconds) {
    // NaN, infinite and negative lengths become 0, and fractions are cut off: 125.9 gives "2:05".
    // Hours are not split off, so 3725 gives "62:05".
    const long whole = std::isfinite(seconds) && seconds > 0.0 ? static_cast<long>(seconds) : 0L;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

}  // namespace game
