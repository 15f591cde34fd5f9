/*
 * Keeps a constant table of built-in cultures and, apart from it, one replaceable current culture.
 * Lookups hand out pointers and references into the table, while the current culture is a copy, so
 * replacing it leaves the table intact. Both are built on first use.
 */
#include "engine/text/culture_info.hpp"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

CultureInfo MakeCulture(std::string name, std::string group, std::string decimal) {
    CultureInfo culture;
    culture.name = std::move(name);
    culture.numberGroupSeparator = std::move(group);
    culture.numberDecimalSeparator = std::move(decimal);
    return culture;
}

const std::array<CultureInfo, 4>& BuiltIns() {
    // The invariant culture must stay first: Invariant() and the initial current culture take
    // index 0.
    static const std::array<CultureInfo, 4> cultures = {
        MakeCulture("", ",", "."),
        MakeCulture("en-us", ",", "."),
        MakeCulture("es-es", ".", ","),
        MakeCulture("pt-br", ".", ","),
    };
    return cultures;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes.
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (std::tolower(ca) != std::tolower(cb)) {
            return false;
        }
    }
    return true;
}

CultureInfo& CurrentStorage() {
    static CultureInfo current = BuiltIns()[0];
    return current;
}

}  // namespace

const CultureInfo& CultureInfo::Invariant() {
    return BuiltIns()[0];
}

const CultureInfo* CultureInfo::Find(std::string_view cultureName) {
    for (const CultureInfo& culture : BuiltIns()) {
        if (EqualsIgnoreCase(culture.name, cultureName)) {
            return &culture;
        }
    }
    return nullptr;
}

const CultureInfo& CultureInfo::Current() {
    return CurrentStorage();
}

void CultureInfo::SetCurrent(const CultureInfo& culture) {
    CultureInfo& current = CurrentStorage();
    // Passing Current() back in is a no-op.
    if (&culture != &current) {
        current = culture;
    }
}

}  // namespace engine
