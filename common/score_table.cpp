// Reading, writing and sorting the high-score tables.
#include "common/score_table.h"

#include "common/file_io.h"
#include "common/scramble.h"
#include "common/text_scan.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace crv {

namespace {

void markCorrupt(ScoreRow& row) {
    setRowName(row, corruptScoreName);
    // Score 0 ranks a damaged row below any positive score once sorted.
    row.score = 0;
}

/// True when the name has no character that the reader would keep.
bool isBlank(std::string_view name) {
    return name.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos;
}

/// One read attempt, "%d %[^\n]\n".
void parseRow(TextScanner& scanner, ScoreRow& row) {
    std::int32_t stored = 0;
    // With no number, the rest of the line is skipped so the next row starts on the next line.
    if (!scanInt(scanner, stored)) {
        markCorrupt(row);
        skipLine(scanner);
        return;
    }
    // The name is everything from the first non-space to the newline or the text's end; the skip
    // after it consumes the newline. Example: "123   Ann\n" gives the name "Ann".
    skipSpace(scanner);
    const std::size_t end = std::min(scanner.text.find('\n', scanner.pos), scanner.text.size());
    const std::string_view name = scanner.text.substr(scanner.pos, end - scanner.pos);
    scanner.pos = end;
    skipSpace(scanner);
    // The line is already consumed when the check fails, so a bad score costs only this row.
    if (const auto score = decodeScore(stored, highScorePair)) {
        setRowName(row, name);
        row.score = *score;
    } else {
        markCorrupt(row);
    }
}

} // namespace

const char* scoreFileName(std::int32_t gameMode) {
    return gameMode != 0 ? swingScoreFileName : staticScoreFileName;
}

ScoreTable freshScoreTable() {
    ScoreTable table{};
    for (int k = 0; k < scoreRowCount; ++k) {
        setRowName(table.rows[k], "Zelmorath");
        // Example: k = 0 gives 10000, k = 14 gives 3000.
        table.rows[k].score = 10000 - 500 * k;
    }
    return table;
}

std::string_view fitNameToRow(std::string_view name) {
    if (name.size() <= nameBytesMax) {
        return name;
    }
    std::size_t length = nameBytesMax;
    // Back off over UTF-8 continuation bytes so no character is cut in half.
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xc0) == 0x80) {
        --length;
    }
    return name.substr(0, length);
}

void setRowName(ScoreRow& row, std::string_view name) {
    // A newline would split the row over two lines of the file, and a NUL would end the stored
    // name early, so both cut before the length is fitted.
    name = name.substr(0, name.find('\n'));
    name = fitNameToRow(name.substr(0, name.find('\0')));
    // A blank name cannot be stored: the reader would take the next line as the name.
    if (isBlank(name)) {
        name = noNameEntered;
    }
    // Zeroing the whole field first keeps the name terminated, since at most 39 bytes go into 40,
    // and leaves no bytes of a longer earlier name.
    std::memset(row.name, 0, sizeof row.name);
    std::memcpy(row.name, name.data(), name.size());
}

ScoreTable parseScoreTable(std::string_view text) {
    ScoreTable table{};
    TextScanner scanner{text};
    // A text of fewer than fifteen lines leaves the later rows to parseRow's failure path, which
    // marks them corrupt.
    for (ScoreRow& row : table.rows) {
        parseRow(scanner, row);
    }
    return table;
}

std::string formatScoreTable(const ScoreTable& table) {
    std::string text;
    for (const ScoreRow& row : table.rows) {
        // The field may arrive unterminated from a caller; never read past it.
        const std::string_view name(row.name, strnlen(row.name, sizeof row.name));
        // Scrambled with the same highScorePair that parseRow decodes with, so a written table
        // reads back unchanged.
        text += std::to_string(encodeScore(row.score, highScorePair));
        text += ' ';
        text += isBlank(name) ? std::string_view(noNameEntered) : name;
        text += '\n';
    }
    return text;
}

ScoreTable readScoreTable(const char* fileName, FileStatus* status) {
    const FileText file = readSharedFile(fileName, scoreFileBytesMax, status);
    // Any read error gives the fresh table; only `status` tells a missing file from a damaged one.
    return file.error == 0 ? parseScoreTable(file.text) : freshScoreTable();
}

FileStatus writeScoreTable(const ScoreTable& table, const char* fileName) {
    return replaceFile(fileName, formatScoreTable(table));
}

FileStatus updateScoreTable(const char* fileName, const std::function<void(ScoreTable&)>& change) {
    return underSaveLock({fileName}, [&] { return updateScoreTableUnderLock(fileName, change); });
}

FileStatus updateScoreTableUnderLock(const char* fileName,
                                     const std::function<void(ScoreTable&)>& change) {
    FileStatus read;
    ScoreTable table = readScoreTable(fileName, &read);
    // On a read failure the file is left unwritten, so a damaged table is not replaced by the
    // fresh one substituted for it.
    if (!read) {
        return read;
    }
    // Sorting first lets `change` see the rows in shown order, row 0 the best.
    sortScoreTable(table);
    if (change) {
        change(table);
        sortScoreTable(table);
    }
    return writeScoreTable(table, fileName);
}

void sortScoreTable(ScoreTable& table) {
    // For each slot i, any later row with a strictly higher score swaps into it; equal scores
    // never swap. Example: 5, 7, 7 becomes 7, 5, 7, then 7, 7, 5.
    for (int i = 0; i < scoreRowCount; ++i) {
        for (int j = i; j < scoreRowCount; ++j) {
            if (table.rows[j].score > table.rows[i].score) {
                std::swap(table.rows[i], table.rows[j]);
            }
        }
    }
}

bool scoreEntersTable(const ScoreTable& table, std::int32_t score) {
    ScoreTable sorted = table;
    sortScoreTable(sorted);
    // Strictly greater: a score equal to the last row does not enter.
    return score > sorted.rows[scoreRowCount - 1].score;
}

float parseBestScore(std::string_view text) {
    TextScanner scanner{text};
    std::int32_t stored = 0;
    if (!scanInt(scanner, stored)) {
        return 0.0f;
    }
    // A number that fails the check gives 0, unlike a missing or unreadable file, which gives
    // 10000.
    return static_cast<float>(decodeScore(stored, highScorePair).value_or(0));
}

float readBestScore(std::int32_t gameMode) {
    const char* fileName = scoreFileName(gameMode);
    const FileText file = readSharedFile(fileName, scoreFileBytesMax);
    // 10000 matches the top row of freshScoreTable, the table that stands in for a missing file.
    return file.error == 0 ? parseBestScore(file.text) : 10000.0f;
}

} // namespace crv
