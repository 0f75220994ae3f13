#pragma once
// The worlds the hardening runs play. "stores": a scene with the three store objects, as the
// game's first scene has them; "churn": the same with SaveChurn changing the records and saving
// every frame.
#include <string>

namespace plat { class World; class HeadlessBackend; }

namespace hardening {

enum class Subject { Stores, Churn };

// Registers the subject's scene and loads it. Call on a fresh world over its data directory.
void loadSubject(plat::World& world, Subject subject);

// Forgets the class-level records, as a new process starts with (for in-process runs).
void resetClassStorage();

}  // namespace hardening
