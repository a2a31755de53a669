#pragma once

namespace tessaly {
// What the next press on the card does. The values are those other windows and files know.
enum class DesignerMode : int {
    None = 0,
    InsertText = 1,
    InsertShape = 2,
    InsertPicture = 3,
    InsertBackground = 4,
    InsertCode = 5,
    PickField = 12,
    PickDone = 110,
};
}  // namespace tessaly
