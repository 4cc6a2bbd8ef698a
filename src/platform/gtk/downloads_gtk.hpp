// Downloads of the web view: only the saves that the host granted (a blob of the app's page, into a path the
// user picked) are carried out; every other download is cancelled as it starts.
#pragma once
#include <webkit2/webkit2.h>

#include "core/blob_saves.hpp"

namespace pelverin::gtk {

/** Cancels every download of the context that no grant of the saves announced, and claims the granted ones. */
void guardDownloads(WebKitWebContext* context, BlobSaves& saves);

}  // namespace pelverin::gtk
