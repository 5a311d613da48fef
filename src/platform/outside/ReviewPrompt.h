#pragma once
// The store's in-app review prompt: first ask for the review information (the store decides
// whether a prompt may be shown now), then launch the review flow with it. Both answer later,
// on the main thread (ThreadDispatcher), never inside the call.
//
// The stand-in: "review.standIn.requestError" (0: none) is the error code the request answers
// with; the flow logs "review prompt shown" and counts itself (ShownCount()). The store's own
// quota decides on a phone whether anything is seen; the desktop shows nothing.
#include <functional>
#include <memory>

namespace platform {

struct ReviewInfo {
    bool valid = false;
};

class ReviewPrompt {
public:
    virtual ~ReviewPrompt() = default;
    // The process-wide client (the stand-in unless a test installed another).
    static ReviewPrompt* Instance();
    static void SetInstanceForTests(ReviewPrompt* prompt);

    // `done(errorCode, info)`: errorCode 0 means the info may launch the flow.
    virtual void RequestReviewFlow(std::function<void(int, ReviewInfo)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) = 0;
};

class ReviewPromptStandIn : public ReviewPrompt {
public:
    void RequestReviewFlow(std::function<void(int, ReviewInfo)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) override;
    int ShownCount() const { return shown_; }
    void ResetForTests() { shown_ = 0; }

private:
    int shown_ = 0;
};

}  // namespace platform
