// Internal: the texts of one catalog file by key, built once after the file
// is read and never changed afterwards (see VEKMsgCatalogHashTable.h).
//
// The texts are kept as the strings BuildMessage answers, so that a text
// without parameters is handed out with one copy.
//
// Threading: built by one thread; once built, any number of threads may look
// up at once.
#ifndef VEKSYSTEM_SRC_VEKMSGCATALOGTEXTS_H
#define VEKSYSTEM_SRC_VEKMSGCATALOGTEXTS_H

#include <VEKSystem/VEKUnicodeString.h>

#include "catalogs/VEKMsgCatalogHashTable.h"

using VEKMsgCatalogTexts = VEKMsgCatalogHashTable<VEKUnicodeString>;

#endif  // VEKSYSTEM_SRC_VEKMSGCATALOGTEXTS_H
