// Internal: the base object's memory as other sources see it: the allocation
// that gives none, and the blocks that debug builds keep aside.
//
// Threading: VEKNoBaseObjectMemory may run on any thread (it counts on the
// calling thread); VEKFreeKeptBlocks runs once, as the library leaves.
#ifndef VEKSYSTEM_SRC_VEKBASEOBJECTMEMORY_H
#define VEKSYSTEM_SRC_VEKBASEOBJECTMEMORY_H

// Frees the blocks of destroyed objects that debug builds keep aside.
void VEKFreeKeptBlocks() noexcept;

// A base-object allocation that gives no memory: null, counted as such on
// this thread so that the query that made the object answers E_OUTOFMEMORY.
void* VEKNoBaseObjectMemory() noexcept;

#endif  // VEKSYSTEM_SRC_VEKBASEOBJECTMEMORY_H
