// Internal: the texts of one catalog file by key, built once after the file
// is read and never changed afterwards (see VEKMsgCatalogHashTable.h).
//
// Threading: built by one thread; once built, any number of threads may look
// up at once.
#ifndef VEKSYSTEM_SRC_VEKMSGCATALOGTEXTS_H
#define VEKSYSTEM_SRC_VEKMSGCATALOGTEXTS_H

#include <string>

#include "VEKMsgCatalogHashTable.h"

using VEKMsgCatalogTexts = VEKMsgCatalogHashTable<std::string>;

#endif  // VEKSYSTEM_SRC_VEKMSGCATALOGTEXTS_H
