#include "tools/ToolProcess.h"

#include "platform/system/win32/WindowsApi.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace vell::test {

namespace {

std::string Narrow(const std::wstring& text)
{
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr, nullptr);
    return narrow;
}

std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
    if (size <= 0)
        throw std::runtime_error("not UTF-8: " + text);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// One argument as the C runtime's parser splits a command line: quoted
// when it holds a blank or a quote or is empty, backslashes doubled only
// before a quote.
void AppendArgument(std::wstring& line, const std::wstring& argument)
{
    if (!line.empty())
        line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

class THandle {
public:
    THandle() = default;
    explicit THandle(HANDLE handle) : FHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    ~THandle() { Close(); }

    HANDLE Get() const noexcept { return FHandle; }
    HANDLE* Receive() noexcept { return &FHandle; }
    void Close() noexcept
    {
        if (FHandle)
            CloseHandle(FHandle);
        FHandle = nullptr;
    }

private:
    HANDLE FHandle = nullptr;
};

// A pipe whose writing end the child takes as one of its outputs; what
// comes through is read on a thread of its own, so that neither output can
// fill up and stall the child.
class TCapture {
public:
    TCapture()
    {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        if (!CreatePipe(FRead.Receive(), FWrite.Receive(), &inherited, 0) ||
            !SetHandleInformation(FRead.Get(), HANDLE_FLAG_INHERIT, 0))
            throw std::runtime_error("no pipe");
    }
    TCapture(const TCapture&) = delete;
    TCapture& operator=(const TCapture&) = delete;
    ~TCapture()
    {
        FWrite.Close();
        if (FReader.joinable())
            FReader.join();
    }

    HANDLE ChildEnd() const noexcept { return FWrite.Get(); }

    // Once the child holds its end.
    void Start(std::string& into)
    {
        FWrite.Close();
        FReader = std::thread([this, &into] {
            char buffer[65536];
            DWORD got = 0;
            while (ReadFile(FRead.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
                into.append(buffer, got);
        });
    }
    void Finish()
    {
        if (FReader.joinable())
            FReader.join();
    }

private:
    THandle FRead;
    THandle FWrite;
    std::thread FReader;
};

// A console of this process's own, which the tools it starts share: the
// one a process gets under Wine when started without a terminal carries no
// console events and shows nothing. Its screen is what a tool's "terminal"
// output shows.
class TConsole {
public:
    TConsole()
    {
        FreeConsole();
        if (!AllocConsole())
            throw std::runtime_error("no console");
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        *FScreen.Receive() = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         &inherited, OPEN_EXISTING, 0, nullptr);
        if (FScreen.Get() == INVALID_HANDLE_VALUE)
            *FScreen.Receive() = nullptr;
        DWORD mode = 0;
        FHasScreen = FScreen.Get() && GetConsoleMode(FScreen.Get(), &mode);
    }

    bool HasScreen() const noexcept { return FHasScreen; }
    HANDLE Screen() const
    {
        if (!FHasScreen)
            throw std::runtime_error("the console has no screen");
        return FScreen.Get();
    }

    // The screen's rows down to the cursor, blanks at their ends dropped,
    // each ended by "\n".
    std::string Text() const
    {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (!GetConsoleScreenBufferInfo(Screen(), &info))
            return {};
        std::wstring text;
        for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
            std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
            DWORD got = 0;
            ReadConsoleOutputCharacterW(Screen(), line.data(), static_cast<DWORD>(line.size()), {0, row}, &got);
            line.resize(got);
            line.erase(line.find_last_not_of(L' ') + 1);
            if (row < info.dwCursorPosition.Y || !line.empty())
                text += line + L'\n';
        }
        return Narrow(text);
    }

    // Empties the screen and puts the cursor back at its top.
    void Clear() const
    {
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(Screen(), &info);
        DWORD written = 0;
        FillConsoleOutputCharacterW(Screen(), L' ', static_cast<DWORD>(info.dwSize.X) * info.dwSize.Y, {0, 0},
                                    &written);
        SetConsoleCursorPosition(Screen(), {0, 0});
    }

private:
    THandle FScreen;
    bool FHasScreen = false;
};

TConsole& OwnConsole()
{
    static TConsole console;
    return console;
}

} // namespace

bool TerminalAvailable()
{
    return OwnConsole().HasScreen();
}

bool TerminalIsAScreen()
{
    return true;
}

bool ProcessLimitsAvailable()
{
    return false;
}

TToolRun RunTool(const std::string& program, const std::vector<std::string>& args, const TToolLaunch& launch)
{
    if (launch.FileSizeLimit || launch.AddressSpaceLimit || launch.User)
        throw std::invalid_argument("Windows has no such limit for one process");

    std::wstring commandLine;
    AppendArgument(commandLine, Wide(program));
    for (const std::string& arg : args)
        AppendArgument(commandLine, Wide(arg));

    TConsole& console = OwnConsole();
    const bool onTerminal = launch.StderrTerminal || launch.StdoutTerminal;
    if (onTerminal)
        console.Clear();
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const THandle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                    OPEN_EXISTING, 0, nullptr));
    TCapture out, err;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = launch.StdoutTerminal ? console.Screen() : out.ChildEnd();
    startup.hStdError = launch.StderrTerminal ? console.Screen() : err.ChildEnd();

    PROCESS_INFORMATION process{};
    const std::wstring directory = launch.WorkingDir.wstring();
    const DWORD flags = CREATE_UNICODE_ENVIRONMENT | (launch.OwnProcessGroup ? CREATE_NEW_PROCESS_GROUP : 0);
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &process))
        throw std::runtime_error("cannot start " + program);
    const THandle child(process.hProcess);
    CloseHandle(process.hThread);

    TToolRun run;
    out.Start(run.Out);
    err.Start(run.Err);
    if (launch.WhileRunning)
        launch.WhileRunning(TProcessId{process.dwProcessId});
    const auto limit = static_cast<DWORD>(std::chrono::milliseconds(ToolTimeLimit).count());
    if (WaitForSingleObject(child.Get(), limit) != WAIT_OBJECT_0) {
        // The status the POSIX form reports for a run it kills.
        TerminateProcess(child.Get(), 128 + 9);
        WaitForSingleObject(child.Get(), INFINITE);
    }
    out.Finish();
    err.Finish();
    if (onTerminal)
        (launch.StderrTerminal ? run.Err : run.Out) = console.Text();
    // Standard error carries text, whose lines end in "\r\n" here.
    for (std::size_t at = run.Err.find("\r\n"); at != std::string::npos; at = run.Err.find("\r\n", at))
        run.Err.erase(at, 1);

    DWORD status = 0;
    GetExitCodeProcess(child.Get(), &status);
    run.Status = static_cast<int>(status);
    return run;
}

} // namespace vell::test
