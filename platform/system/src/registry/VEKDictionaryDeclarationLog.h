// Internal: the log behind VEKListDictionaryDeclarations, written by
// VEKFillDictionary under the dictionary token of its entry.
#ifndef VEKSYSTEM_SRC_VEKDICTIONARYDECLARATIONLOG_H
#define VEKSYSTEM_SRC_VEKDICTIONARYDECLARATIONLOG_H

#include <cstdint>

#include <VEKSystem/VEKDictionaryDeclarations.h>

void VEKLogDictionaryDeclaration(std::uint64_t iToken, VEKDictionaryDeclaration iDeclaration);
void VEKForgetDictionaryDeclaration(std::uint64_t iToken) noexcept;
// The platform library leaves: the log goes once empty.
void VEKLeaveDictionaryDeclarations() noexcept;

#endif  // VEKSYSTEM_SRC_VEKDICTIONARYDECLARATIONLOG_H
