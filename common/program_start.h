// What both programs do at start before they touch the shared files.
#pragma once

namespace crv {

/// Makes a file-size limit an ordinary write error instead of a killing signal, so a save
/// past it fails as on a full disk, and removes this user's stray temporaries of every shared
/// file (`removeStrayTemporaries`). Each program calls it once, before its first save.
void prepareSharedFiles();

} // namespace crv
