#include "output/WorkerThreads.h"

namespace grabnook {

// The portable build leaves priorities alone: it serves the tests, which
// check what threads do, not when.
StartThreadsIdle::StartThreadsIdle() = default;
StartThreadsIdle::~StartThreadsIdle() = default;

}  // namespace grabnook
