#include "platform/outside/ReviewPrompt.h"

#include "platform/outside/ServiceSettings.h"
#include "platform/outside/ThreadDispatcher.h"
#include "platform/scene/Log.h"

namespace platform {

namespace {
ReviewPromptStandIn g_standIn;
ReviewPrompt* g_instance = nullptr;
}  // namespace

ReviewPrompt* ReviewPrompt::Instance() {
    return g_instance ? g_instance : &g_standIn;
}

void ReviewPrompt::SetInstanceForTests(ReviewPrompt* prompt) {
    g_instance = prompt;
}

void ReviewPromptStandIn::RequestReviewFlow(std::function<void(int, ReviewInfo)> done) {
    const int error =
        static_cast<int>(ServiceSettings::GetNumber("review.standIn.requestError", 0));
    ThreadDispatcher::Ensure();
    ThreadDispatcher::AddAction([done = std::move(done), error] {
        if (done) done(error, ReviewInfo{error == 0});
    });
}

// With an invalid info nothing is logged or counted, yet `done` is still queued.
void ReviewPromptStandIn::LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) {
    if (info.valid) {
        ++shown_;
        Log::Info("review prompt shown");
    }
    ThreadDispatcher::Ensure();
    ThreadDispatcher::AddAction([done = std::move(done)] {
        if (done) done();
    });
}

}  // namespace platform
