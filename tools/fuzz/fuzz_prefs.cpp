// A preference store file: opened (checked, moved aside when bad), read, written and reopened.

#include <system_error>

#include "engine/core/prefs.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::Log::setEchoToStderr(false);
    const auto dir = fuzz::scratch() / "prefs";
    std::error_code error;
    // Clears whatever the previous input left in the folder, so each run depends on its own bytes.
    // The error code form does not throw.
    std::filesystem::remove_all(dir, error);
    fuzz::write(dir / "prefs.sqlite", data, size);
    {
        // This store is destroyed at the end of the block, before the same file is opened again
        // below.
        eng::Prefs prefs(dir / "prefs.sqlite");
        const int coins = prefs.getInt("Cash_Key");
        (void)prefs.getFloat("BGVolume", 0.7f);
        (void)prefs.getString("LastClaimTime");
        prefs.setInt("Cash_Key", coins + 1);
        prefs.poll(0);
        prefs.refresh();
    }
    eng::Prefs reopened(dir / "prefs.sqlite");
    (void)reopened.getInt("Cash_Key");
    // Keeps captured log text from carrying over to the next input in this process.
    eng::Log::clearCapture();
    return 0;
}
