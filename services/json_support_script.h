// The script every JSON engine gets before its first document: member listing, counting and
// merging helpers, and a JSON object for engines that have none (JSON.parse validates the
// text before it lets the engine read it, so a reply can never run as code).
#pragma once

namespace tovik {

extern const char kJsonSupportScript[];

}  // namespace tovik
