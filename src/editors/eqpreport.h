// The equipment editor's report: a plain-text listing of the equipment table, one block per
// class with its entries in the order they become available, for designers to read or print.
#pragma once

#include <string>

// The report's text as the file holds it (every line end CR LF).
std::string EquipmentReportText();

// Writes the report to report.txt in the game folder, whole or not at all, and logs the outcome
// (developer mode only); the user sees no message.
void WriteEquipmentReport();
