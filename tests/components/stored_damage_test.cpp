#include "components/stored_damage.h"
#include "started_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace components::testing {
namespace {

// Guards reading the hook's value: only the two kinds of damage it knows, nothing otherwise.
TEST(StoredDamage, ReadsOnlyTheKindsItKnows) {
    struct Case {
        const char* value;
        std::optional<StoredDamage> damage;
    };
    const Case cases[] = {
        {nullptr, std::nullopt},
        {"", std::nullopt},
        {"layout", StoredDamage{true, {}}},
        {"picture:bu3", StoredDamage{false, "bu3"}},
        {"picture:", std::nullopt},
        {"layouts", std::nullopt},
        {"bu3", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storedDamageFrom(c.value), c.damage) << (c.value ? c.value : "(unset)");
    }
}

// Guards the hook in a real start: the damaged data stops it with the error box that names the
// layout's line or the picture, and no window is made.
TEST(StoredDamage, StopsTheStartWithTheErrorBoxNamingWhatIsDamaged) {
    struct Case {
        const char* value;
        const char* inMessage;
    };
    const Case cases[] = {
        {"layout", "must end with \"]\""},
        {"picture:bu3", "bu3"},
        {"picture:tan1", "tan1"},
    };
    for (const Case& c : cases) {
        // putenv keeps the string itself: it must outlive the variable's use.
        std::string setting = std::string("TANK_TEST_DAMAGE=") + c.value;
        putenv(setting.data());
        RecordingWidgetSet widgets;
        TApplication application(widgets, "tank");
        TForm1* form = nullptr;
        EXPECT_FALSE(application.CreateForm(form)) << c.value;
        static char cleared[] = "TANK_TEST_DAMAGE=";
        putenv(cleared);
        EXPECT_EQ(widgets.window(), nullptr) << c.value;
        ASSERT_EQ(widgets.errorBoxes.size(), 1u) << c.value;
        const std::string& message = widgets.errorBoxes[0].message;
        EXPECT_EQ(message.rfind("stored layout, line ", 0), 0u) << message;
        EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
    }
}

} // namespace
} // namespace components::testing
