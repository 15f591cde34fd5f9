/*
 * Completes an operation once; state is final before listeners run.
 */
#include "engine/core/async_operation.hpp"

namespace engine {

void AsyncOperation::Finish() {
    if (done_) {
        return;
    }
    progress_ = 1.0f;
    done_ = true;
    completed.Invoke(*this);
}

}  // namespace engine
