/*
 * Splits CSV text into records of cells in a single forward pass, accepting quoted cells and LF,
 * CRLF or CR line ends. Run reads record after record, ReadRecord collects cells up to a line
 * break, and ReadCell hands over to ReadQuotedCell when a cell opens with a quote. They share one
 * position and line counter. The first malformed cell stops the pass, and the caller gets nullopt
 * with a message instead of partial records.
 */
#include "engine/localization/csv_parser.hpp"

#include <string>

namespace engine {
namespace {

// Walks the text once; `line` is the 1-based line of the character at `pos`.
class CsvCursor {
public:
    explicit CsvCursor(std::string_view text) : text_(text) {}

    std::optional<std::vector<CsvParser::Record>> Run(std::string* error) {
        std::vector<CsvParser::Record> records;
        // Empty text gives no records, and a final line break adds none. A blank line gives a
        // record with one empty cell.
        while (pos_ < text_.size()) {
            CsvParser::Record record;
            // Stored before reading, since quoted cells may carry the record over several lines.
            record.line = line_;
            if (!ReadRecord(record.cells)) {
                if (error != nullptr) {
                    *error = "line " + std::to_string(errorLine_) + ": " + errorText_;
                }
                return std::nullopt;
            }
            records.push_back(std::move(record));
        }
        return records;
    }

private:
    // Reads the current character unchecked, so callers first make sure the position is inside the
    // text.
    bool AtLineBreak() const { return text_[pos_] == '\n' || text_[pos_] == '\r'; }

    // Consumes LF, CRLF or a lone CR.
    void SkipLineBreak() {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
            ++pos_;
        }
        ++pos_;
        ++line_;
    }

    bool Fail(int line, std::string reason) {
        errorLine_ = line;
        errorText_ = std::move(reason);
        return false;
    }

    bool ReadRecord(std::vector<std::string>& cells) {
        while (true) {
            std::string cell;
            if (!ReadCell(cell)) {
                return false;
            }
            cells.push_back(std::move(cell));
            if (pos_ >= text_.size()) {
                return true;
            }
            if (text_[pos_] == ',') {
                // The loop then reads another cell even at the end of the text, so "a," gives two
                // cells, the second empty.
                ++pos_;
                continue;
            }
            SkipLineBreak();
            return true;
        }
    }

    // Leaves pos_ on the separator, the line break or the end of the text.
    bool ReadCell(std::string& cell) {
        if (pos_ < text_.size() && text_[pos_] == '"') {
            return ReadQuotedCell(cell);
        }
        while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineBreak()) {
            if (text_[pos_] == '"') {
                return Fail(line_, "a quote inside a cell that does not start with a quote");
            }
            cell.push_back(text_[pos_++]);
        }
        return true;
    }

    bool ReadQuotedCell(std::string& cell) {
        // Remembered so that an unclosed quote is reported where it opened, not at the end of the
        // text.
        const int openLine = line_;
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                // A doubled quote stands for one quote character: "a""b" in quotes reads as a"b.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    cell.push_back('"');
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                if (pos_ < text_.size() && text_[pos_] != ',' && !AtLineBreak()) {
                    return Fail(line_, "text after the closing quote of a cell");
                }
                return true;
            }
            if (c == '\n' || c == '\r') {
                // Every kind of line break inside a cell is stored as a single LF, and the line
                // count stays right.
                SkipLineBreak();
                cell.push_back('\n');
                continue;
            }
            cell.push_back(c);
            ++pos_;
        }
        return Fail(openLine, "a quoted cell is never closed");
    }

    // Only a view, so the text must outlive the cursor; the cells are copies and do not depend on
    // it.
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int errorLine_ = 0;
    std::string errorText_;
};

}  // namespace

std::optional<std::vector<CsvParser::Record>> CsvParser::Parse(std::string_view text, std::string* error) {
    // A leading UTF-8 byte order mark is dropped; left in, it would join the first cell and keep
    // an opening quote from being recognised.
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.starts_with(bom)) {
        text.remove_prefix(bom.size());
    }
    return CsvCursor(text).Run(error);
}

}  // namespace engine
