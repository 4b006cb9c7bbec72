#pragma once

#include <vector>

namespace vyr {

class CVYRNode;
class CVYRShape;

// The record-read primitive of stdio readers: counts length bytes into the current context's
// load progress, then reads them as one block. 1 when the whole block was read; 0 for a short
// read (the buffer's bytes are then undefined) and for a length of 0 or less.
int VYR_ReadFileData(void* buffer, int length, void* file);

// Appends the shown mesh nodes of the subtree, a node before its descendants; a hidden node hides
// its subtree. The list is not cleared first.
void VYR_GetShapeDescendants(CVYRNode* node, std::vector<CVYRShape*>& shapes);

}  // namespace vyr
