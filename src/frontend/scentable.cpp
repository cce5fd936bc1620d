/*
 * Builds the stock scenario table at compile time and later hangs a title and a description on
 * each row. LoadScenarioTexts visits the rows and sends each null text pointer through
 * LoadOneText, which finds the file, reads its capped start, or falls back to a placeholder.
 * ForgetScenarioTexts resets the pointers to null, the state in which a row counts as not loaded.
 */
#include "frontend/scentable.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/heap.h"
#include "engine/startup.h"
#include "engine/texts.h"
#include "engine/vlxsys.h"
#include "platform/files.h"

namespace {

constexpr const char* kModule = "scentable";

constexpr std::array<ScenarioListRec, kStockScenarioRows> BuildScenarioTable() {
  std::array<ScenarioListRec, kStockScenarioRows> table{};
  for (u32 row = 0; row < kStockScenarioRows; ++row) {
    const StockScenarioRec& stock = kStockScenarios[row];
    ScenarioListRec& rec = table[row];
    rec.picture = stock.picture;
    rec.x = stock.x;
    rec.y = stock.y;
    // Stops after 39 characters at most; the table starts zeroed, so the 40th byte still ends the
    // stem.
    for (u32 i = 0; i + 1 < kScenarioStemSize && stock.stem[i] != '\0'; ++i) rec.stem[i] = stock.stem[i];
  }
  return table;
}


struct TextFileRec {
  std::string path;  // empty: found nowhere
  std::size_t size;
};

// "%sSCEN\%s<ext>" in the install folder, else "%c:\SCEN\%s<ext>" on the CD.
TextFileRec FindScenarioTextFile(const char* stem, const char* ext) {
  char path[kInstallPathSize + kScenarioStemSize + 16];
  std::snprintf(path, sizeof path, "%sSCEN\\%s%s", gInstallPath, stem, ext);
  i32 size = GetDiskFileSize(path);
  // Only -1 sends the search on to the CD: a file of 0 bytes counts as found and gives an empty
  // text, not the placeholder.
  if (size == -1) {
    std::snprintf(path, sizeof path, "%c:\\SCEN\\%s%s", gCdDriveLetter, stem, ext);
    size = GetDiskFileSize(path);
  }
  if (size == -1) return {};
  return {path, static_cast<std::size_t>(size)};
}

// The start of the file, at most maxChars bytes, in a heap block terminated after the bytes
// actually read; null when the file cannot be opened or the block cannot be had.
char* ReadScenarioTextFile(const TextFileRec& found, std::size_t maxChars) {
  const std::size_t wanted = found.size < maxChars ? found.size : maxChars;
  std::FILE* file = OpenGameFile(found.path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  auto* text = static_cast<char*>(MemAlloc(static_cast<u32>(wanted + 1), __LINE__, kModule));
  if (text != nullptr) {
    std::vector<u8> bytes(wanted);
    const std::size_t read = std::fread(bytes.data(), 1, wanted, file);
    CopyScenarioText(bytes.data(), read, wanted, text);
  }
  std::fclose(file);
  return text;
}

char* Placeholder(const char* format) {
  const char* missing = TempText(kMissingScenarioText);
  // Room for the dot that "%s." adds and for the terminator: a 7-character text takes 9 bytes.
  const std::size_t size = std::strlen(missing) + 2;
  auto* text = static_cast<char*>(MemCalloc(static_cast<u32>(size), 1, __LINE__, kModule));
  std::snprintf(text, size, format, missing);
  return text;
}

char* LoadOneText(const char* stem, const char* ext, std::size_t maxChars, const char* placeholder) {
  const TextFileRec found = FindScenarioTextFile(stem, ext);
  char* text = found.path.empty() ? nullptr : ReadScenarioTextFile(found, maxChars);
  return text != nullptr ? text : Placeholder(placeholder);
}

}  // namespace

constinit std::array<ScenarioListRec, kStockScenarioRows> gScenarioTable = BuildScenarioTable();

std::size_t CopyScenarioText(const u8* data, std::size_t size, std::size_t maxChars, char* out) {
  const std::size_t length = size < maxChars ? size : maxChars;
  // An empty vector's data() may be null, which memcpy must not be given even for 0 bytes.
  if (length != 0) std::memcpy(out, data, length);
  out[length] = '\0';
  return length;
}

void LoadScenarioTexts() {
  for (ScenarioListRec& row : gScenarioTable) {
    // A placeholder also fills the pointer, so a repeated call neither searches for that file
    // again nor replaces a block already held.
    if (row.description == nullptr)
      row.description = LoadOneText(row.stem, ".des", kScenarioDescriptionChars, "%s.");
    if (row.title == nullptr) row.title = LoadOneText(row.stem, ".tit", kScenarioTitleChars, "%s");
  }
}

void ForgetScenarioTexts() {
  for (ScenarioListRec& row : gScenarioTable) {
    // Left set, the old pointers would make the next LoadScenarioTexts skip these rows.
    row.title = nullptr;
    row.description = nullptr;
  }
}
