#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Reader of comma-separated text as RFC 4180 defines it: records end at LF or CRLF, a cell in
/// double quotes may hold commas, line breaks and doubled quotes (""), a quote anywhere else is
/// an error. A leading UTF-8 byte-order mark is skipped. Line breaks inside quoted cells are
/// kept as LF.
class CsvParser {
public:
    /// One record: its cells in order and the 1-based line of the text it starts on.
    struct Record {
        std::vector<std::string> cells;
        int line = 0;
    };

    /// Every record of `text`; a final line break ends the last record without adding an empty
    /// one. nullopt with "line N: reason" in *error (may be nullptr) on malformed quoting.
    static std::optional<std::vector<Record>> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace engine
