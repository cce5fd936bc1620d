#include "editors/eqpfile.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/debuglog.h"
#include "engine/equip.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace {

constexpr const char* kNamesNotSavedText = "Unable to save equipment strings.";
constexpr const char* kSavedFormat = "%s saved.";
constexpr const char* kNotSavedFormat = "Unable to save %s.";
constexpr u32 kEquipmentFileKind = 3;  // the save dialog's equipment filter

void ShowPathMessage(const char* format, const char* path) {
  std::snprintf(gMessageText, sizeof gMessageText, format, path);
  ShowMessageBox(gMessageText);
}

// Replaces the equipment file with its staged contents, then the names file with its own;
// a staged file that is not to be committed is discarded.
bool CommitPair(const char* path, const std::string& namesPath, bool namesStaged) {
  const bool saved = CommitStagedGameFile(path);
  if (!namesStaged) return saved;
  if (!saved) {
    DiscardStagedGameFile(namesPath.c_str());
  } else if (!CommitStagedGameFile(namesPath.c_str())) {
    ShowMessageBox(kNamesNotSavedText);
  }
  return saved;
}

}  // namespace

bool SaveEquipmentNames(const char* path) {
  if (WriteEquipmentNamesFile(path)) return true;
  ShowMessageBox(kNamesNotSavedText);
  return false;
}

bool SaveEquipmentFile() {
  char path[kChosenPathSize] = {};
  if (ChooseFileToSave(nullptr, path, kEquipmentFileKind) == 0) return false;
  return SaveEquipmentFileAs(path);
}

bool SaveEquipmentFileAs(const char* path) {
  if (path == nullptr) return false;
  // The names go where the loader looks for them, beside the file whatever dots its folders hold.
  const std::string namesPath = EquipmentNamesPath(path);
  const std::vector<u8> names = EquipmentNamesBytes();
  const bool namesStaged = StageGameFile(namesPath.c_str(), names.data(), names.size());
  if (!namesStaged) ShowMessageBox(kNamesNotSavedText);

  const std::vector<u8> records = EquipmentFileBytes();
  bool saved = StageGameFile(path, records.data(), records.size());
  if (saved) {
    saved = CommitPair(path, namesPath, namesStaged);
  } else if (namesStaged) {
    DiscardStagedGameFile(namesPath.c_str());
  }
  ShowPathMessage(saved ? kSavedFormat : kNotSavedFormat, path);
  return saved;
}
