// Formatted-input steps on a string: white space, decimal integers and lines.
#include "common/text_scan.h"

#include <limits>

namespace crv {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The same set as isSpace minus the newline, since trimming works inside a single line.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

void skipSpace(TextScanner& scanner) {
    while (!scanner.atEnd() && isSpace(scanner.text[scanner.pos])) {
        ++scanner.pos;
    }
}

bool scanInt(TextScanner& scanner, std::int32_t& value) {
    // The leading white space is consumed even when no number follows, so a failed read still
    // leaves the scanner past it.
    skipSpace(scanner);
    std::size_t pos = scanner.pos;
    const std::string_view text = scanner.text;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos >= text.size() || !isDigit(text[pos])) {
        return false;
    }
    // Saturate instead of wrapping: the magnitude is capped just past the 32-bit range.
    constexpr std::int64_t cap = std::int64_t{1} << 32;
    std::int64_t magnitude = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        magnitude = magnitude * 10 + (text[pos] - '0');
        if (magnitude > cap) {
            magnitude = cap;
        }
        ++pos;
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    value = static_cast<std::int32_t>(signedValue < low    ? low
                                      : signedValue > high ? high
                                                           : signedValue);
    // The scanner moves only on success, so on false the sign and everything after it are left
    // unread.
    scanner.pos = pos;
    return true;
}

void skipLine(TextScanner& scanner) {
    const std::size_t newline = scanner.text.find('\n', scanner.pos);
    scanner.pos = newline == std::string_view::npos ? scanner.text.size() : newline + 1;
}

std::int32_t leadingInt(std::string_view token) {
    TextScanner scanner{token};
    std::int32_t value = 0;
    // A failed read gives 0, as atoi does.
    return scanInt(scanner, value) ? value : 0;
}

std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool nextSettingLine(std::string_view text, std::size_t& start, int& number,
                     std::string_view& line) {
    while (start < text.size()) {
        std::size_t stop = text.find('\n', start);
        stop = stop == std::string_view::npos ? text.size() : stop;
        line = trimmedBlanks(text.substr(start, stop - start));
        // When the last line has no newline, start becomes text.size() + 1, which still ends the
        // loop.
        start = stop + 1;
        // Blank and comment lines are counted too, so the number matches the line's place in the
        // file.
        ++number;
        if (!line.empty() && line[0] != '#') {
            return true;
        }
    }
    return false;
}

} // namespace crv
