// vekmat classes: what the library contributes to the platform once loaded:
// every class it declares (name, base chain, framework, late type) and every
// entry it makes in the interface dictionary.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <VEKMatInterfaces/VEKAppMatAddNotif.h>
#include <VEKMatInterfaces/VEKAppMatChangeNotif.h>
#include <VEKMatInterfaces/VEKAppMatRemoveNotif.h>
#include <VEKMatInterfaces/VEKAppliedMatNotif.h>
#include <VEKMatInterfaces/VEKMatBagNLSInfo.h>
#include <VEKSystem/VEKDictionaryDeclarations.h>
#include <VEKSystem/VEKMetaClass.h>

#include "VEKCommandOptions.h"
#include "VEKInspectorCommands.h"
#include "VEKJsonWriter.h"
#include "VEKTextTable.h"

namespace {

// CollectEntries compares this text with the framework name an implementing class reports;
// CollectClasses does not filter by it.
const char kFramework[] = "VEKMatInterfaces";

// The library's classes that declare a meta-class. The notifications
// declare theirs on first use, so each is asked once here.
VEKMetaClass* (*const kClassMetaObjects[])() = {
    &VEKAppliedMatNotif::MetaObject,   &VEKAppMatAddNotif::MetaObject,
    &VEKAppMatChangeNotif::MetaObject, &VEKAppMatRemoveNotif::MetaObject,
    &VEKMatBagNLSInfo::MetaObject,
};

// CollectClasses fills the first four members by position, so a reordering here has to be repeated
// there. Since they are all texts or lists of texts, two swapped strings would still compile.
struct ClassRow {
  std::string name;
  std::vector<std::string> bases;  // nearest first
  std::string framework;
  std::string lateType;
};

struct EntryRow {
  std::string lateType;
  std::string interfaceName;
  std::string implementation;
};

// The rows keep the order of kClassMetaObjects, which is thus the order of the report.
std::vector<ClassRow> CollectClasses() {
  std::vector<ClassRow> rows;
  for (auto metaObject : kClassMetaObjects) {
    const VEKMetaClass* meta = metaObject();
    // A class without a meta-class is left out of the report; the others are still listed.
    if (meta == nullptr) continue;
    ClassRow row{meta->ClassName(), {}, meta->FrameworkName(), meta->LateType()};
    // The walk starts at the parent, so a class is not part of its own chain, and a null base ends
    // it. A class C derived from B, itself derived from A, gets {B, A}; a class without a base
    // gets an empty list.
    for (const VEKMetaClass* base = meta->BaseMetaClass(); base != nullptr;
         base = base->BaseMetaClass())
      row.bases.push_back(base->ClassName());
    rows.push_back(row);
  }
  return rows;
}

// The entries whose implementing class is declared in the library's
// framework, as the platform's dictionary holds them.
std::vector<EntryRow> CollectEntries() {
  std::vector<EntryRow> rows;
  for (const VEKDictionaryDeclaration& entry : VEKListDictionaryDeclarations()) {
    // Both pointers are dereferenced below, so an entry lacking either one has to be dropped
    // before the framework is compared.
    if (entry.implementation == nullptr || entry.interface == nullptr) continue;
    // Compares the characters, since equal names may lie at different addresses.
    if (std::strcmp(entry.implementation->FrameworkName(), kFramework) != 0) continue;
    rows.push_back(
        {entry.lateType, entry.interface->ClassName(), entry.implementation->ClassName()});
  }
  return rows;
}

// The separator goes in front of a name once the chain holds text, so none is left at either end:
// {"B", "A"} becomes "B > A", and an empty list gives an empty cell.
std::string Chain(const std::vector<std::string>& iBases) {
  std::string chain;
  for (const std::string& base : iBases) chain += (chain.empty() ? "" : " > ") + base;
  return chain;
}

// Unlike the table, this keeps the base chain as a list of names, so a consumer need not split it.
// The field names are what scripts read; renaming one changes the output format.
void WriteJson(const std::vector<ClassRow>& iClasses, const std::vector<EntryRow>& iEntries,
               std::ostream& oOut) {
  VEKJsonWriter json(oOut);
  json.BeginObject();
  json.ObjectsField("classes", iClasses, [&](const ClassRow& row) {
    json.Field("name", row.name);
    json.StringsField("baseChain", row.bases);
    json.Field("framework", row.framework);
    json.Field("lateType", row.lateType);
  });
  json.ObjectsField("dictionaryEntries", iEntries, [&](const EntryRow& row) {
    json.Field("lateType", row.lateType);
    json.Field("interface", row.interfaceName);
    json.Field("implementation", row.implementation);
  });
  json.EndObject();
}

// Classes and entries have different columns, so each gets a table of its own, with an empty line
// between them. The cells of a row must follow the order of the headings.
void WriteTable(const std::vector<ClassRow>& iClasses, const std::vector<EntryRow>& iEntries,
                std::ostream& oOut) {
  VEKTextTable classes({"CLASS", "FRAMEWORK", "LATE_TYPE", "BASE_CHAIN"});
  for (const ClassRow& row : iClasses)
    classes.AddRow({row.name, row.framework, row.lateType, Chain(row.bases)});
  classes.Write(oOut);
  oOut << '\n';
  VEKTextTable entries({"LATE_TYPE", "INTERFACE", "IMPLEMENTATION"});
  for (const EntryRow& row : iEntries)
    entries.AddRow({row.lateType, row.interfaceName, row.implementation});
  entries.Write(oOut);
}

int Run(const VEKCommandArgs& iArgs, std::ostream& oOut, std::ostream& oErr) {
  VEKCommandOptions options;
  std::string error;
  // A usage error returns before anything is collected, so oOut stays empty and the message goes
  // to oErr.
  if (!options.Parse(iArgs, {"--json"}, VEKCommandOptions::kNothingElse, error)) {
    return kVEKClassesCommand.UsageError(oErr, error);
  }
  const bool json = options.Has("--json");
  // Classes are collected first, so each MetaObject has been called once by the time the
  // dictionary is read.
  const std::vector<ClassRow> classes = CollectClasses();
  const std::vector<EntryRow> entries = CollectEntries();
  if (json) {
    WriteJson(classes, entries, oOut);
  } else {
    WriteTable(classes, entries, oOut);
  }
  return 0;
}

}  // namespace

// Stands after Run because it holds its address, while Run itself names this object for its usage
// error through the declaration in a header.
const VEKInspectorCommand kVEKClassesCommand = {
    "classes", "[--json]",
    "      Prints what the library contributes to the platform once loaded:\n"
    "      every class it declares (name, framework, late type, base chain)\n"
    "      and every entry it makes in the interface dictionary. --json\n"
    "      prints one JSON object instead.\n",
    Run};
