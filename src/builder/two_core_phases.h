// The phases after the reading run on two cores: each phase is started, in list order, by
// whichever of the calling thread and one helper thread is free, and the outcomes are handed back
// on the calling thread in list order. So the status texts and the run's first failure come out
// exactly as when the phases ran one after the other, and only the calling thread talks to the
// observer.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pomaret {

struct TwoCorePhase {
  // On the calling thread, in list order, once every phase before has been reported; may be empty.
  std::function<void()> announce;
  // The phase's work, on either thread: it touches nothing another phase's work touches. Returns
  // the failure's message, empty when it succeeded.
  std::function<std::string()> work;
};

// Runs every phase, or up to the first that fails: a failure keeps the phases not yet started from
// starting. Calls `failed` with the first failure in list order (after the announcements of the
// phases up to it) and returns false; true when every phase succeeded. Both threads have ended
// when it returns; an exception from a phase's work is thrown again here.
bool RunPhasesOnTwoCores(const std::vector<TwoCorePhase>& phases,
                         const std::function<void(const std::string&)>& failed);

}  // namespace pomaret
