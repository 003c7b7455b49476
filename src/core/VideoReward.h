#pragma once

// What a rewarded video earned, as the ads hand it on. The ads know which coin pack a video was started for
// but not what a pack is worth: whoever receives the reward decides what it pays.

#include <string>

namespace kd {

// What the network said the video gave. The first network reports a token such as 1 "coins"; the second
// reports nothing (amount 0, type ""). Kept for the log and for whoever wants it.
struct ReportedReward {
    double amount = 0.0;
    std::string type;
};

struct VideoReward {
    int pack = 0; // the coin pack the video was started for, counted from 0 as the coin screen shows them
    ReportedReward reported;
};

// Told by the ad facade about each rewarded video the game asked for. Lives as long as the facade.
class RewardReceiver {
public:
    virtual ~RewardReceiver() = default;
    // The video ran to the end; called once per video.
    virtual void rewardEarned(const VideoReward& reward) = 0;
    // The player skipped the video: it earned nothing.
    virtual void rewardSkipped() = 0;
};

} // namespace kd
