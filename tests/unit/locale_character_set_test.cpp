/*
 * Switches LC_ALL through a scoped guard and checks the character set derived from it: UTF-8, or a
 * byte mapping that knows only printable ASCII among the bytes tried.
 */
#include "posix/locale_character_set.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace dipcalc {
namespace {

// Sets LC_ALL for one case and puts the old value back.
class LocaleVariable {
public:
    explicit LocaleVariable(const char* value) {
        // The text is copied because setenv may invalidate the pointer from getenv. An unset
        // variable stays nullopt, so the destructor can tell it from an empty one.
        if (const char* old = std::getenv("LC_ALL")) old_ = old;
        setenv("LC_ALL", value, 1);
    }
    ~LocaleVariable() {
        if (old_) setenv("LC_ALL", old_->c_str(), 1);
        else unsetenv("LC_ALL");
    }
    LocaleVariable(const LocaleVariable&) = delete;
    LocaleVariable& operator=(const LocaleVariable&) = delete;

private:
    std::optional<std::string> old_;
};

TEST(LocaleCharacterSet, FromTheEnvironment) {
    {
        LocaleVariable utf8("C.UTF-8");
        EXPECT_TRUE(locale_character_set().utf8);
    }
    // A locale name that does not exist must behave like plain C.
    for (const char* plain : {"C", "POSIX", "xx_NO.SUCH-LOCALE"}) {
        SCOPED_TRACE(plain);
        LocaleVariable variable(plain);
        const CharacterSet set = locale_character_set();
        EXPECT_FALSE(set.utf8);
        EXPECT_EQ(set.character_of('A'), U'A');
        EXPECT_EQ(set.character_of(0xE9), std::nullopt) << "the C locale has no character above 127";
        EXPECT_EQ(set.character_of('\n'), std::nullopt) << "a control byte is no text";
    }
}

}  // namespace
}  // namespace dipcalc
