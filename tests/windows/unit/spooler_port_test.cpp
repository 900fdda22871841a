#include "windows/spooler_port.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cwchar>
#include <deque>
#include <future>
#include <thread>
#include <vector>

#include "fake_console.h"

namespace dipcalc {
namespace {

// A clock both the test and the port's thread read.
class SharedClock : public testing::FakeConsole {
public:
    unsigned long long now_ms() override { return at.load(); }
    std::atomic<unsigned long long> at{1000};
};

// A spooler with one printer: the documents it was given, and failures on demand.
class FakeSpooler : public PrintSpooler {
public:
    bool default_printer(std::wstring& name) override {
        name = printer;
        return !printer.empty();
    }
    bool describe(const std::wstring&, PrinterDescription& d) override {
        if (describe_stall) describe_stall->wait();
        d = description;
        if (!later_descriptions.empty()) {
            description = later_descriptions.front();
            later_descriptions.pop_front();
        }
        return true;
    }
    bool begin_raw_document(const std::wstring& name, HANDLE& job) override {
        if (refuse_documents) return false;
        documents.push_back({name, {}, false});
        job = reinterpret_cast<HANDLE>(documents.size());
        return true;
    }
    bool write(HANDLE job, const void* bytes, DWORD size, DWORD& written) override {
        if (stall) stall->wait();
        if (refuse_writes) return false;
        // A spooler may take fewer bytes than it was given.
        written = std::min<DWORD>(size, 5);
        documents[reinterpret_cast<std::size_t>(job) - 1].text.append(static_cast<const char*>(bytes), written);
        return true;
    }
    bool end_document(HANDLE job) override {
        documents[reinterpret_cast<std::size_t>(job) - 1].ended = true;
        return true;
    }

    struct Document {
        std::wstring printer;
        std::string text;
        bool ended;
    };
    std::wstring printer = L"Office";
    PrinterDescription description{L"USB001", L"HP LaserJet 4 PCL"};
    std::deque<PrinterDescription> later_descriptions;  // what the next looks find, in turn
    bool refuse_documents = false;
    bool refuse_writes = false;
    std::shared_future<void>* stall = nullptr;
    std::shared_future<void>* describe_stall = nullptr;  // a spooler, or a network printer, that does not answer
    std::vector<Document> documents;
};

TEST(SpoolerPort, NoDefaultPrinterMeansTheEchoCannotStart) {
    FakeSpooler spooler;
    spooler.printer.clear();
    SharedClock clock;
    SpoolerPort port(spooler, clock);
    EXPECT_FALSE(port.open_job());
}

// A printer that makes a file would ask for its name: the echo cannot
// start, at once rather than after the spooler's timeout.
TEST(SpoolerPort, AVirtualDefaultPrinterMeansTheEchoCannotStart) {
    const struct {
        const wchar_t* port;
        const wchar_t* driver;
        bool starts;
    } printers[] = {
        {L"PORTPROMPT:", L"Microsoft Print To PDF", false},
        {L"PORTPROMPT:", L"Microsoft XPS Document Writer v4", false},
        {L"nul:", L"Send to Microsoft OneNote 16 Driver", false},
        {L"Microsoft.Office.OneNote_16001.14326.21802.0_x64__8wekyb3d8bbwe_microsoft.onenoteim_S-1-5-21",
         L"Microsoft Software Printer Driver", false},
        {L"FILE:", L"Generic / Text Only", false},
        {L"USB001", L"Generic / Text Only", true},
        {L"IP_192.168.1.20", L"HP Universal Printing PCL 6", true},
        {L"\\\\printserver\\laser", L"Kyocera FS-1020D", true},
    };
    for (const auto& printer : printers) {
        FakeSpooler spooler;
        spooler.description = {printer.port, printer.driver};
        SharedClock clock;
        SpoolerPort port(spooler, clock);
        EXPECT_EQ(port.open_job(), printer.starts) << std::string(printer.driver, printer.driver + std::wcslen(printer.driver));
        if (!printer.starts) {
            EXPECT_TRUE(spooler.documents.empty());
        }
    }
}

// Asking what the printer is waits for the spooler, which a network
// printer out of reach holds up for long: the program does not wait for
// that answer longer than describe_wait_ms, and a late answer that the
// printer makes a file is a device fault at the next check.
TEST(SpoolerPort, APrinterThatIsNotDescribedInTimeIsNotWaitedFor) {
    for (const bool makes_a_file : {false, true}) {
        std::promise<void> release;
        std::shared_future<void> stalled = release.get_future().share();
        FakeSpooler spooler;
        spooler.describe_stall = &stalled;
        if (makes_a_file) spooler.description = {L"PORTPROMPT:", L"Microsoft Print To PDF"};
        SharedClock clock;
        SpoolerPort port(spooler, clock);
        auto opened = std::async(std::launch::async, [&port] { return port.open_job(); });
        const bool returned = opened.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        release.set_value();
        ASSERT_TRUE(returned) << "open_job waits for the spooler";
        EXPECT_TRUE(opened.get());
        port.write("a line\r\n");
        port.close_job();
        port.finish(5000);
        EXPECT_EQ(port.write(""), makes_a_file ? std::optional{ErrorNumber::device_fault} : std::nullopt) << makes_a_file;
        EXPECT_EQ(spooler.documents.size(), makes_a_file ? 0u : 1u);
    }
}

// A second start while the thread is still held up by the first one's
// printer: the late word that the first makes a file is the first's (its
// echo's text is lost: a device fault), not the answer to the second,
// whose printer prints.
TEST(SpoolerPort, ALateAnswerBelongsToTheStartThatAskedForIt) {
    std::promise<void> release;
    std::shared_future<void> stalled = release.get_future().share();
    FakeSpooler spooler;
    spooler.describe_stall = &stalled;
    spooler.description = {L"PORTPROMPT:", L"Microsoft Print To PDF"};
    spooler.later_descriptions = {{L"USB001", L"HP LaserJet 4 PCL"}};
    SharedClock clock;
    SpoolerPort port(spooler, clock);
    ASSERT_TRUE(port.open_job()) << "not waited for";
    port.write("first\r\n");
    port.close_job();
    auto second = std::async(std::launch::async, [&port] { return port.open_job(); });
    // The first's answer comes while the second waits for its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(SpoolerPort::describe_wait_ms / 5));
    release.set_value();
    ASSERT_EQ(second.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(second.get()) << "the second's printer prints";
    port.write("second\r\n");
    port.close_job();
    port.finish(5000);
    EXPECT_EQ(port.write(""), ErrorNumber::device_fault) << "the first echo's text was not printed";
    ASSERT_EQ(spooler.documents.size(), 1u);
    EXPECT_EQ(spooler.documents[0].text, "second\r\n");
}

TEST(SpoolerPort, OneRawDocumentPerJobWithEveryByteInOrder) {
    FakeSpooler spooler;
    SharedClock clock;
    SpoolerPort port(spooler, clock);
    ASSERT_TRUE(port.open_job());
    EXPECT_EQ(port.write("Dipole length\r\n"), std::nullopt);
    EXPECT_EQ(port.write("50 feet\r\n"), std::nullopt);
    port.close_job();
    ASSERT_TRUE(port.open_job());
    EXPECT_EQ(port.write("second\r\n"), std::nullopt);
    port.close_job();
    port.finish(5000);
    ASSERT_EQ(spooler.documents.size(), 2u);
    EXPECT_EQ(spooler.documents[0].printer, L"Office");
    EXPECT_EQ(spooler.documents[0].text, "Dipole length\r\n50 feet\r\n");
    EXPECT_TRUE(spooler.documents[0].ended);
    EXPECT_EQ(spooler.documents[1].text, "second\r\n");
    EXPECT_TRUE(spooler.documents[1].ended);
    EXPECT_FALSE(port.a_program_failed());
}

TEST(SpoolerPort, AFailureOfTheSpoolerIsADeviceFaultAtTheNextCheck) {
    for (const bool refuse_documents : {true, false}) {
        FakeSpooler spooler;
        spooler.refuse_documents = refuse_documents;
        spooler.refuse_writes = !refuse_documents;
        SharedClock clock;
        SpoolerPort port(spooler, clock);
        ASSERT_TRUE(port.open_job());
        port.write("text");
        port.finish(5000);
        EXPECT_EQ(port.write(""), ErrorNumber::device_fault) << refuse_documents;
        EXPECT_TRUE(port.a_program_failed());
    }
}

TEST(SpoolerPort, AStalledSpoolerIsATimeoutWithoutTheProgramWaiting) {
    std::promise<void> release;
    std::shared_future<void> stalled = release.get_future().share();
    FakeSpooler spooler;
    spooler.stall = &stalled;
    SharedClock clock;
    SpoolerPort port(spooler, clock);
    ASSERT_TRUE(port.open_job());
    EXPECT_EQ(port.write("a line\r\n"), std::nullopt) << "handed over, not waited for";
    clock.at += SpoolerPort::printer_wait_ms - 1;
    EXPECT_EQ(port.write("more\r\n"), std::nullopt);
    clock.at += 1;
    EXPECT_EQ(port.write(""), ErrorNumber::device_timeout);
    release.set_value();
    port.finish(5000);
}

TEST(SpoolerPort, TheEndLeavesASpoolerThatDoesNotAnswer) {
    // The thread left behind stays blocked until the tests end: what it
    // reaches lives as long.
    auto* release = new std::promise<void>;
    auto* stalled = new std::shared_future<void>(release->get_future().share());
    auto* spooler = new FakeSpooler;
    spooler->stall = stalled;
    auto* clock = new SharedClock;
    SpoolerPort port(*spooler, *clock);
    ASSERT_TRUE(port.open_job());
    port.write("stuck");
    port.close_job();
    port.finish(50);  // returns although the spooler has not answered
}

}  // namespace
}  // namespace dipcalc
