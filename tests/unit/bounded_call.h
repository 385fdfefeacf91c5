#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// Runs `call` on a thread of its own and gives its result, or nothing when it has not
// returned within ten seconds: the test then fails instead of hanging (waiting on a FIFO
// or reading a device for ever is the fault these tests look for). A call left waiting is
// let go by opening `fifo` (when given) for writing; one that reads without end is left
// running, detached, so `call` must hold what it works on by value.
template <typename T>
std::optional<T> returnsPromptly(std::function<T()> call, const std::string& fifo = {}) {
    auto promise = std::make_shared<std::promise<T>>();
    std::future<T> result = promise->get_future();
    std::thread([promise, call] { promise->set_value(call()); }).detach();
    if (result.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return result.get();
    ADD_FAILURE() << "still running after ten seconds";
    if (!fifo.empty()) {
        const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (w >= 0) ::close(w);
    }
    return std::nullopt;
}
