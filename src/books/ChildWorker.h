#pragma once
// Work done in a child process, so that a crash or hang in it costs only one request.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win/WinTypes.h"

// A child process that answers requests one at a time, for work that a crafted input
// may crash or hang (a library decoding what it trusts): that must cost only the one
// request. Forking per request costs more than most requests, so the child stays for
// the next one; one that failed is killed and the next request starts another.
class CChildWorker {
public:
    // In the child: makes the answer to request into out (capacity bytes): how many
    // bytes it made, or a negative number.
    using Serve = std::function<int64_t(const std::string& request, BYTE* out, uint64_t capacity)>;

    // Larger answers are refused.
    static constexpr uint64_t kMaxAnswerBytes = 64u << 20;

    explicit CChildWorker(Serve serve) : serve_(std::move(serve)) {}
    ~CChildWorker() { Stop(); }
    CChildWorker(const CChildWorker&) = delete;
    CChildWorker& operator=(const CChildWorker&) = delete;

    // The answer's length, its bytes in out; -1 when the child failed, died, sent less
    // than it said or was still busy after timeoutMs (it is then killed).
    int64_t Call(const std::string& request, BYTE* out, uint64_t capacity, int timeoutMs);
    // Ends the child, if any, and reaps it.
    void Stop();
    // The child now answering, or -1.
    pid_t ChildId() const { return child_; }

private:
    bool Start();
    void Kill();
    // The answer's count, -1 when the child had none, or -2 when it broke.
    int64_t Ask(const std::string& request, BYTE* out, uint64_t capacity, int timeoutMs);

    Serve serve_;
    pid_t child_ = -1;
    int socket_ = -1;
};
