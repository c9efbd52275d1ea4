#include "cards/CardEndpoint.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool toSockaddr(const std::string& address, uint16_t port, sockaddr_in& out)
{
    std::memset(&out, 0, sizeof out);
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    return inet_pton(AF_INET, address.c_str(), &out.sin_addr) == 1;
}

std::string addressText(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// A UDP socket bound to address:port, or the reason it could not be made. shareWithOwn lets the
// endpoint's own later sockets bind the same port (a specific address beside the wildcard); the kernel
// allows that sharing only to sockets of the same user, and exclusive() ends it once all are bound.
Result<int> boundSocket(const std::string& address, uint16_t port, bool wildcard, bool shareWithOwn)
{
    sockaddr_in where;
    if (!toSockaddr(address, port, where))
        return Result<int>::failure("本机地址" + address + "无效");
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Result<int>::failure(std::string("无法创建网络端口：") + std::strerror(errno));
    int on = 1;
    if (shareWithOwn)
        setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    if (wildcard)
        setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
        int error = errno;
        ::close(fd);
        const std::string at = address + ":" + std::to_string(port);
        if (error == EADDRINUSE) // the wildcard overlaps every address: the port alone says it
            return Result<int>::failure("网络端口" + std::to_string(port) + (wildcard ? "" : "（" + at + "）") +
                                        "正被另一个程序或另一个用户使用");
        return Result<int>::failure("无法打开网络端口" + at + "（" + std::strerror(error) + "）");
    }
    return fd;
}

// Once every socket of the endpoint is bound, no other socket may bind beside them: a reply that reached
// another process's socket would leave this program's sender waiting in vain.
bool exclusive(int fd)
{
    int off = 0;
    return setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &off, sizeof off) == 0;
}

} // namespace

CardEndpoint::~CardEndpoint() { close(); }

Status CardEndpoint::open(const std::vector<std::string>& addresses, uint16_t port, Handler handler)
{
    if (active_)
        return success();
    if (addresses.empty())
        return Status::failure("没有可用的本机IPv4地址，无法打开网络端口" + std::to_string(port));

    std::vector<Binding> opened;
    auto undo = [&opened] {
        for (auto& b : opened)
            ::close(b.fd);
    };
    // The wildcard socket first and sharing nothing: it overlaps every address at the port, so its bind
    // fails while any other socket holds the port, also one that asked to share it.
    auto wildcard = boundSocket("0.0.0.0", port, true, false);
    if (!wildcard)
        return Status::failure(wildcard.error());
    opened.push_back({*wildcard, {}});
    int on = 1;
    setsockopt(*wildcard, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    for (const auto& address : addresses) {
        auto fd = boundSocket(address, port, false, true);
        if (!fd) {
            undo();
            return Status::failure(fd.error());
        }
        opened.push_back({*fd, address});
    }
    for (const auto& b : opened)
        if (!exclusive(b.fd)) {
            const int error = errno;
            undo();
            return Status::failure("无法独占网络端口" + std::to_string(port) + "（" + std::strerror(error) + "）");
        }
    // The sending sockets come first, in the order given, as bindings() and send() expect.
    std::rotate(opened.begin(), opened.begin() + 1, opened.end());
    // The listener waits on an epoll set of the sockets and the wake-up, from which a waiting sender takes
    // the sockets out while it reads them itself.
    int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    int watch = ::epoll_create1(EPOLL_CLOEXEC);
    bool watched = wake >= 0 && watch >= 0;
    for (size_t i = 0; watched && i <= opened.size(); ++i) {
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.u64 = i; // opened.size(): the wake-up
        watched = ::epoll_ctl(watch, EPOLL_CTL_ADD, i < opened.size() ? opened[i].fd : wake, &e) == 0;
    }
    if (!watched) {
        const int error = errno;
        undo();
        for (int fd : {wake, watch})
            if (fd >= 0)
                ::close(fd);
        return Status::failure(std::string("无法创建网络端口：") + std::strerror(error));
    }

    {
        std::scoped_lock lock(readerMutex_, mutex_);
        bindings_ = std::move(opened);
        readFds_.clear();
        for (const auto& b : bindings_)
            readFds_.push_back({b.fd, POLLIN, 0});
        wakeFd_ = wake;
        watchFd_ = watch;
        handler_ = std::move(handler);
        holds_ = 0;
        socketsOut_ = false;
        ++opening_;
    }
    active_ = true;
    listener_ = std::thread([this] { listen(); });
    return success();
}

void CardEndpoint::close()
{
    if (!active_)
        return;
    uint64_t one = 1;
    if (::write(wakeFd_, &one, sizeof one) < 0) {
        // The eventfd cannot be full with one write; nothing else to do.
    }
    if (listener_.joinable())
        listener_.join();
    std::scoped_lock lock(readerMutex_, mutex_);
    for (auto& b : bindings_)
        ::close(b.fd);
    bindings_.clear();
    readFds_.clear();
    holds_ = 0;
    socketsOut_ = false;
    ::close(wakeFd_);
    ::close(watchFd_);
    wakeFd_ = watchFd_ = -1;
    active_ = false;
}

std::vector<std::string> CardEndpoint::bindings() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> list;
    for (const auto& b : bindings_)
        if (!b.address.empty())
            list.push_back(b.address);
    return list;
}

int CardEndpoint::send(std::span<const uint8_t> data, const std::string& destination, uint16_t port)
{
    sockaddr_in to;
    if (!toSockaddr(destination, port, to))
        return 0;
    std::lock_guard lock(mutex_);
    int sent = 0;
    for (const auto& b : bindings_) {
        if (b.address.empty())
            continue;
        if (::sendto(b.fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
            static_cast<ssize_t>(data.size()))
            ++sent;
    }
    return sent;
}

bool CardEndpoint::readUntil(int ms, const std::function<bool()>& done)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    std::lock_guard reader(readerMutex_);
    if (!active_)
        return false;
    if (done())
        return true;
    // The listener is not woken by what arrives meanwhile; given the sockets back, it serves at once
    // whatever is left in them. Under a hold they stay out until the hold ends.
    if (!socketsOut_) {
        watchSockets(0);
        socketsOut_ = true;
    }
    struct GiveBack {
        CardEndpoint* endpoint;
        ~GiveBack()
        {
            if (endpoint->holds_ == 0)
                endpoint->giveSocketsBack();
        }
    } giveBack{this};
    for (;;) {
        if (done())
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return true;
        const timespec timeout{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
        if (::ppoll(readFds_.data(), readFds_.size(), &timeout, nullptr) <= 0)
            continue; // the time is up, or a signal came: the deadline decides
        // One datagram per socket and look: the answer usually comes alone, and a second one still waiting
        // shows at the next poll, so no read is spent on finding a socket empty.
        for (size_t i = 0; i < readFds_.size(); ++i)
            if (readFds_[i].revents & POLLIN)
                receiveOne(i);
    }
}

void CardEndpoint::watchSockets(uint32_t events)
{
    for (size_t i = 0; i < bindings_.size(); ++i) {
        epoll_event e{};
        e.events = events;
        e.data.u64 = i;
        ::epoll_ctl(watchFd_, EPOLL_CTL_MOD, bindings_[i].fd, &e);
    }
}

void CardEndpoint::giveSocketsBack()
{
    if (socketsOut_)
        watchSockets(EPOLLIN);
    socketsOut_ = false;
}

uint64_t CardEndpoint::hold()
{
    std::lock_guard reader(readerMutex_);
    if (!active_)
        return 0;
    ++holds_;
    return opening_;
}

void CardEndpoint::release(uint64_t token)
{
    std::lock_guard reader(readerMutex_);
    if (!active_ || token != opening_ || holds_ == 0)
        return;
    if (--holds_ == 0)
        giveSocketsBack();
}

void CardEndpoint::serveArrived()
{
    std::lock_guard reader(readerMutex_);
    if (!active_ || !socketsOut_)
        return;
    const timespec now{0, 0};
    if (::ppoll(readFds_.data(), readFds_.size(), &now, nullptr) <= 0)
        return;
    for (size_t i = 0; i < readFds_.size(); ++i)
        if (readFds_[i].revents & POLLIN)
            receiveAll(i);
}

bool CardEndpoint::receiveOne(size_t i)
{
    sockaddr_in peer{};
    iovec iov{buffer_.data(), buffer_.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
    msghdr msg{};
    msg.msg_name = &peer;
    msg.msg_namelen = sizeof peer;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n = ::recvmsg(bindings_[i].fd, &msg, 0);
    if (n < 0)
        return false;
    std::string local = bindings_[i].address;
    if (local.empty()) {
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                in_pktinfo info;
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                local = addressText(info.ipi_spec_dst);
            }
    }
    try {
        handler_(std::span<const uint8_t>(buffer_.data(), static_cast<size_t>(n)), addressText(peer.sin_addr), local);
    } catch (...) {
        // No datagram may end the listener or the wait.
    }
    return true;
}

void CardEndpoint::listen()
{
    // The socket list does not change while the listener runs: open() fills it before starting the thread
    // and close() joins the thread before emptying it.
    const size_t wakeUp = bindings_.size();
    std::array<epoll_event, 8> ready{};
    for (;;) {
        const int n = ::epoll_wait(watchFd_, ready.data(), static_cast<int>(ready.size()), -1);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        for (int k = 0; k < n; ++k)
            if (ready[k].data.u64 == wakeUp)
                return;
        // A sender that began to wait just now may have taken what woke us; whatever is left once it is
        // done is handed on here.
        std::lock_guard reader(readerMutex_);
        for (size_t i = 0; i < bindings_.size(); ++i)
            receiveAll(i);
    }
}
