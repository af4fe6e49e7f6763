// The log asked for is never written inside the install folder the record names, placed as the removal places
// it: where a link stands at the recorded place the removal takes the link alone, so the folder it leads to
// may hold the log. The link is made by seed.sh, from outside, as a Windows program under Wine cannot make one.
#include "app/run_log.h"
#include "engine/engine_test_support.h"
#include "engine/portable/product_key.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

using namespace engine_test;

TEST(RunLog, TheLogIsRefusedInsideWhatTheRemovalWouldRemoveAndNowhereElse)
{
    const std::wstring keyPath = derovavuruv::UninstallKeyPath(derovavuruv::kProductKey);
    ScratchFolder scratch(L"run-log");
    const std::wstring install = scratch / L"Brisklane";
    const std::wstring elsewhere = L"C:\\relocation-seeds\\run-log\\Elsewhere";
    const std::wstring linked = L"C:\\relocation-seeds\\run-log\\Linked";
    ASSERT_TRUE(MakeFolder(install));
    ASSERT_TRUE(MakeFolder(install + L"\\Logs"));
    struct Case {
        std::wstring recorded;
        std::wstring log;
        bool written;
    };
    const Case cases[] = {
        {install, install + L"\\uninstall.log", false},
        {install + L"\\", install + L"\\Logs\\uninstall.log", false},
        {install, scratch / L"uninstall.log", true},
        {linked, elsewhere + L"\\uninstall.log", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.recorded + L" / " + c.log));
        ASSERT_TRUE(SetString(HKEY_LOCAL_MACHINE, keyPath, KEY_WOW64_32KEY, L"InstallLocation", c.recorded));
        const derovavuruv::UninstallLog log = derovavuruv::OpenLog(c.log);
        EXPECT_EQ(log.IsOpen(), c.written) << testing::PrintToString(log.Refusal());
    }
    DeleteKeyTree(HKEY_LOCAL_MACHINE, keyPath, KEY_WOW64_32KEY);
}

}  // namespace
