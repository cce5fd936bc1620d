// The equipment editor's save: the equipment table written back as its equipment file and the
// names file beside it, in the formats the loader reads.
#pragma once

// Saves the table to the equipment file at path (a Windows-form path) and its names file, then
// says "%s saved.". Both files get their new contents beside them before either is replaced, so
// a failed save leaves the old pair as it was and says so. A names file that cannot be made
// gives "Unable to save equipment strings." and the equipment file is still saved. True when
// the equipment file was saved.
bool SaveEquipmentFileAs(const char* path);

// Asks for the equipment file to save to (an existing or a new name) and saves there; nothing
// when the dialog is cancelled. True when saved.
bool SaveEquipmentFile();

// Writes only the names file that belongs to the equipment file at path; a names file that
// cannot be made gives "Unable to save equipment strings.". True when it was written.
bool SaveEquipmentNames(const char* path);
