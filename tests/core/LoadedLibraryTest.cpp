// Libraries and modules the program loads when a task first needs them.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "platform/audio/AudioDevices.h"
#include "platform/system/LoadedLibrary.h"

namespace {

TEST(LoadedLibrary, AMissingLibraryOrFunctionIsToldInTheInterfaceLanguage)
{
    // The language globals are shared by the whole program, so their values are kept here and put
    // back at the end.
    const int language = GNLANGUAGE;
    const bool english = GLFORCEENGLISH;
    const struct {
        int language;
        const char* words;
    } cases[] = {
        {LANGUAGE_GREEK, "Η βιβλιοθήκη libtolvarin-absent.so.9 που χρειάζεται"},
        {LANGUAGE_ENGLISH, "The library libtolvarin-absent.so.9 this task needs"},
        {LANGUAGE_TURKISH, "gerektirdiği libtolvarin-absent.so.9 kitaplığı"},
    };
    // Making the object for a library that does not exist is no failure yet; the failure shows
    // when resolve returns false, leaving the function pointer null.
    LoadedLibrary absent("libtolvarin-absent.so.9");
    int (*function)() = nullptr;
    EXPECT_FALSE(absent.resolve("anything", function));
    EXPECT_EQ(function, nullptr);
    // One failed object is asked three times. The message is worded when error() is called, so it
    // follows the language set at that moment and not the one at loading.
    for (const auto& c : cases) {
        GNLANGUAGE = c.language;
        const QString error = absent.error();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.words))) << error.toStdString();
        // The loader's own reason, for whoever installs the library.
        EXPECT_TRUE(error.contains(QStringLiteral("cannot open shared object file"))) << error.toStdString();
    }

    GNLANGUAGE = LANGUAGE_ENGLISH;
    LoadedLibrary c("libc.so.6");
    EXPECT_TRUE(c.resolve("getpid", function));
    EXPECT_TRUE(c.error().isEmpty());
    // The library itself is loaded by now, so this is the other kind of failure: the message has
    // to name both the library and the function.
    EXPECT_FALSE(c.resolve("tolvarin_no_such_function", function));
    EXPECT_TRUE(c.error().contains(QStringLiteral("The library libc.so.6"))) << c.error().toStdString();
    EXPECT_TRUE(c.error().contains(QStringLiteral("tolvarin_no_such_function"))) << c.error().toStdString();
    GNLANGUAGE = language;
    GLFORCEENGLISH = english;
}

TEST(LoadedLibrary, SoundComesFromItsModuleBesideTheProgram)
{
    // Starts without a backend, so that none set by an earlier test is used here.
    setAudioBackend(nullptr);
    AudioBackend& backend = audioBackend();
    EXPECT_TRUE(audioBackendError().isEmpty()) << audioBackendError().toStdString();
    // The module's devices: made, and stopped without having started.
    std::unique_ptr<AudioInput> input = backend.input();
    std::unique_ptr<AudioOutput> output = backend.output();
    // Stops the test before a null device is dereferenced.
    ASSERT_TRUE(input && output);
    input->stop();
    output->stop();
    setAudioBackend(nullptr);
}

} // namespace
