// The clipboard service: one thread, one X connection and one hidden window.
// Other threads hand it tasks through a queue and wait for their results; the
// thread itself never blocks on another client, so it keeps answering the
// requests for what we own while a read of someone else's selection is under
// way. Reads and INCR transfers are small state machines driven by events.
#include "utils/clipboard.h"

#include "base/unicode_text.h"
#include "shell/panic.h"
#include "utils/xcb_connection.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>

namespace utils {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kOwnerAnswerWait = 1000ms;  // per conversion and per INCR piece
constexpr auto kOutgoingIdleWait = 5s;     // a requestor that stops taking INCR pieces
// Counted from the caller that starts the hand-over. Callers who join later do not extend it, so a
// manager that stays silent delays the process by about this long.
constexpr auto kHandOverWait = 100ms;
constexpr std::size_t kIncrPiece = 64 * 1024;  // also the size from which INCR is used

const std::string kLostConnection = "clipboard: the connection to the X server was lost";
const std::string kServiceFailed = "clipboard: the clipboard service stopped after an internal failure";

// The first twelve name selections, targets and types of the X selection protocol; the last three
// are properties on our own window. Those three are separate so that their PropertyNotify events
// can be told apart: server_time() waits for time_property, while on_property_notify() takes INCR
// pieces from read_property.
struct Atoms {
    xcb_atom_t clipboard, targets, timestamp, multiple, atom_pair, incr, utf8_string, text, text_plain_utf8,
        image_png, clipboard_manager, save_targets, read_property, time_property, save_property;
};

base::Result<Atoms> intern_atoms(const XcbConnection& x)
{
    Atoms atoms{};
    // Each entry points at a field of the local struct, so the loop below fills atoms in place and
    // stops at the first name that fails.
    const std::pair<xcb_atom_t*, const char*> names[] = {
        {&atoms.clipboard, "CLIPBOARD"},
        {&atoms.targets, "TARGETS"},
        {&atoms.timestamp, "TIMESTAMP"},
        {&atoms.multiple, "MULTIPLE"},
        {&atoms.atom_pair, "ATOM_PAIR"},
        {&atoms.incr, "INCR"},
        {&atoms.utf8_string, "UTF8_STRING"},
        {&atoms.text, "TEXT"},
        {&atoms.text_plain_utf8, "text/plain;charset=utf-8"},
        {&atoms.image_png, "image/png"},
        {&atoms.clipboard_manager, "CLIPBOARD_MANAGER"},
        {&atoms.save_targets, "SAVE_TARGETS"},
        {&atoms.read_property, "QUOLVA_SELECTION"},
        {&atoms.time_property, "QUOLVA_TIMESTAMP"},
        {&atoms.save_property, "QUOLVA_SAVE_TARGETS"},
    };
    for (const auto& [slot, name] : names) {
        auto atom = x.intern_atom(name);
        if (!atom)
            return base::make_error(atom.error());
        *slot = *atom;
    }
    return atoms;
}

using Bytes = std::vector<std::uint8_t>;
using Content = std::variant<std::string, ClipboardImage>;

// The type is the one the owner put on the property, not the target we asked for. is_form_of() and
// read_text() decide by it how the bytes are to be taken.
struct Received {
    xcb_atom_t type = XCB_ATOM_NONE;
    Bytes bytes;
};

enum class ReadKind { text, image };

// Shared because a Task is a std::function, which needs a copyable callable, while a promise can
// only be moved. Each promise takes exactly one value: a second set_value throws, and one
// destroyed without a value makes the waiting get() throw.
template <typename T>
using Reply = std::shared_ptr<std::promise<base::Result<T>>>;

// A conversion of someone else's selection that we are waiting for.
struct PendingRead {
    ReadKind kind;
    std::vector<xcb_atom_t> targets;
    // Index into targets of the form being asked for; a refusal moves it on to the next one.
    std::size_t target = 0;
    // False while the read is queued behind another. Only the front read is ever started, and
    // deadline means nothing before that.
    bool started = false;
    // Set once the owner has announced INCR. From then on data arrives through PropertyNotify, and
    // further SelectionNotify events are ignored for this read.
    bool incremental = false;
    Received received;
    Clock::time_point deadline;
    Reply<Received> reply;
};

// An INCR transfer of our content to another client.
struct OutgoingTransfer {
    xcb_window_t requestor;
    xcb_atom_t property;
    xcb_atom_t type;
    // A buffer of its own, so the transfer carries on unchanged when content_ is replaced or
    // cleared. Null marks a finished transfer, which on_property_notify() then removes.
    std::shared_ptr<const Bytes> data;
    std::size_t offset = 0;
    Clock::time_point deadline;
};

// Callers that ask while a hand-over is under way wait for that one.
struct HandOver {
    std::vector<std::shared_ptr<std::promise<void>>> done;
    Clock::time_point deadline;
};

Bytes to_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

} // namespace

// read(), write(), clear() and hand_over() run on the caller's thread and do no X work themselves:
// they queue a Task and wait. The loop in run() carries it out on the service thread, which is why
// the state marked as belonging to that thread needs no lock. A new operation should take the same
// way through post() or ask().
class ClipboardService : public std::enable_shared_from_this<ClipboardService> {
public:
    static base::Result<std::shared_ptr<ClipboardService>> instance(bool start);

    // Takes over wake_fd, which the destructor closes; until this runs, the descriptor is still
    // the creator's to close.
    ClipboardService(XcbConnection x, Atoms atoms, xcb_window_t window, int wake_fd)
        : x_(std::move(x)), atoms_(atoms), window_(window), wake_fd_(wake_fd)
    {
    }
    ~ClipboardService() { ::close(wake_fd_); }

    base::Result<Received> read(ReadKind kind)
    {
        // start_read() may set the reply at once or park it in reads_, where a later event, a
        // timeout or end() settles it. The caller blocks here in either case.
        return ask<Received>([kind](ClipboardService& s, Reply<Received> reply) { s.start_read(kind, reply); });
    }

    base::Result<void> write(Content content)
    {
        // A Task has to be copyable, so the content goes into a shared object once and copies of
        // the lambda share it instead of duplicating a large image.
        auto shared = std::make_shared<Content>(std::move(content));
        return ask<void>([shared](ClipboardService& s, Reply<void> reply) { reply->set_value(s.take_selection(shared)); });
    }

    base::Result<void> clear()
    {
        return ask<void>([](ClipboardService& s, Reply<void> reply) { reply->set_value(s.give_up_selection()); });
    }

    void hand_over()
    {
        auto done = std::make_shared<std::promise<void>>();
        auto finished = done->get_future();
        // There are three ways out: the loop has ended, begin_hand_over() declines, or it accepts
        // and finish_hand_over() sets the promise later. The lambda passes a copy of done, so its
        // own pointer is still valid when begin_hand_over() returns false.
        if (!post([done](ClipboardService* s) {
                if (!s || !s->begin_hand_over(done))
                    done->set_value();
            }))
            return;
        finished.wait();
    }

private:
    using Task = std::function<void(ClipboardService*)>;  // null: the loop has ended

    // ---- the calling side -------------------------------------------------

    bool post(Task task)
    {
        // running_ is tested under the same lock that end() takes to clear it, so a task is either
        // refused here or seen by the loop or by end(). The task is queued before the descriptor
        // is written, so a woken loop finds it.
        std::lock_guard guard(queue_mutex_);
        if (!running_)
            return false;
        tasks_.push_back(std::move(task));
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(wake_fd_, &one, sizeof one);
        return true;
    }

    // Blocks until the loop answers, so it must not be called from the service thread: that would
    // wait for itself.
    template <typename T, typename Start>
    base::Result<T> ask(Start start)
    {
        auto reply = std::make_shared<std::promise<base::Result<T>>>();
        auto answer = reply->get_future();
        bool posted = post([reply, start](ClipboardService* s) {
            if (s)
                start(*s, reply);
            else
                reply->set_value(base::make_error(kLostConnection));
        });
        if (!posted)
            return base::make_error(kLostConnection);
        return answer.get();
    }

public:
    // However the loop ends, even by an exception, every caller waiting for
    // an answer gets one and later calls start a new service.
    void run()
    {
        struct EndGuard {
            ClipboardService& service;
            // A connection that still checks out means the loop was left by an exception and not
            // because the server went away.
            ~EndGuard() { service.end(service.x_.check() ? kServiceFailed : kLostConnection); }
        } guard{*this};
        // Tasks and expiry come before the event loop because their round trips can pull events
        // off the socket into xcb's own queue. poll() watches the socket and would not report
        // those, so they have to be drained before sleeping.
        while (x_.check()) {
            run_tasks();
            expire(Clock::now());
            while (auto event = next_event())
                handle(*event);
            // A null event means either an empty queue or a broken connection; this check tells
            // the two apart before going to sleep.
            if (!x_.check())
                break;
            xcb_flush(x_.get());
            // A task posted after run_tasks() has already made wake_fd_ readable, so poll()
            // returns at once and the next pass picks it up.
            pollfd fds[2] = {{xcb_get_file_descriptor(x_.get()), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
            ::poll(fds, 2, poll_timeout_ms());
            if (fds[1].revents & POLLIN) {
                // One read resets the counter however many posts it holds: after three posts it
                // yields 3, and the next run_tasks() takes all three tasks together.
                std::uint64_t count = 0;
                [[maybe_unused]] auto got = ::read(wake_fd_, &count, sizeof count);
            }
        }
    }

private:
    // ---- the loop ---------------------------------------------------------

    void run_tasks()
    {
        // The tasks run outside the lock, so other threads can go on posting while one of them
        // waits for the X server. What they post now is left for the next pass.
        std::deque<Task> batch;
        {
            std::lock_guard guard(queue_mutex_);
            batch.swap(tasks_);
        }
        for (auto& task : batch)
            task(this);
    }

    void end(const std::string& reason)
    {
        std::deque<Task> left;
        {
            // Clearing running_ and emptying the queue under one lock leaves no gap in which a
            // task could be queued with nobody left to run it.
            std::lock_guard guard(queue_mutex_);
            running_ = false;
            left.swap(tasks_);
        }
        // Null tells a task that the loop is over: ask() then answers with kLostConnection, and
        // hand_over() just releases its caller.
        for (auto& task : left)
            task(nullptr);
        for (auto& read : reads_)
            read.reply->set_value(base::make_error(reason));
        reads_.clear();
        if (hand_over_)
            finish_hand_over();
    }

    XcbReply<xcb_generic_event_t> next_event()
    {
        // Events that server_time() set aside are older than what xcb still holds, so they go
        // first to keep the server's order.
        if (!deferred_.empty()) {
            auto event = std::move(deferred_.front());
            deferred_.pop_front();
            return event;
        }
        return XcbReply<xcb_generic_event_t>(xcb_poll_for_event(x_.get()));
    }

    int poll_timeout_ms() const
    {
        std::optional<Clock::time_point> soonest;
        auto consider = [&](Clock::time_point t) {
            if (!soonest || t < *soonest)
                soonest = t;
        };
        // Only the front read can be waiting for an owner; those behind it have no deadline yet.
        if (!reads_.empty() && reads_.front().started)
            consider(reads_.front().deadline);
        for (const auto& t : outgoing_)
            consider(t.deadline);
        if (hand_over_)
            consider(hand_over_->deadline);
        // With nothing pending, poll() sleeps until an event or a posted task arrives.
        if (!soonest)
            return -1;
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*soonest - Clock::now()).count();
        // The cast drops fractions, so 0.4 ms left would give 0 and the loop would spin until the
        // deadline; adding one makes it 1 ms. A deadline 5 ms in the past gives -4, which is
        // clamped to 0.
        return static_cast<int>(std::clamp<long long>(wait + 1, 0, 60'000));
    }

    void expire(Clock::time_point now)
    {
        // finish_read() starts the next queued read, which gets a fresh deadline, so one silent
        // owner costs each read its own wait.
        if (!reads_.empty() && reads_.front().started && reads_.front().deadline <= now)
            finish_read(base::make_error("clipboard: the owner of the selection did not answer in time"));
        std::erase_if(outgoing_, [&](const OutgoingTransfer& t) { return t.deadline <= now; });
        if (hand_over_ && hand_over_->deadline <= now)
            finish_hand_over();
    }

    void handle(const xcb_generic_event_t& event)
    {
        // The top bit marks events sent by another client through SendEvent. Selection owners send
        // SelectionNotify that way, so without the mask their answers would go unrecognised.
        switch (event.response_type & 0x7F) {
        case XCB_SELECTION_REQUEST:
            answer_request(reinterpret_cast<const xcb_selection_request_event_t&>(event));
            break;
        case XCB_SELECTION_CLEAR: {
            const auto& clear = reinterpret_cast<const xcb_selection_clear_event_t&>(event);
            if (clear.selection == atoms_.clipboard && clear.owner == window_)
                content_.reset();
            break;
        }
        case XCB_SELECTION_NOTIFY:
            on_selection_notify(reinterpret_cast<const xcb_selection_notify_event_t&>(event));
            break;
        case XCB_PROPERTY_NOTIFY:
            on_property_notify(reinterpret_cast<const xcb_property_notify_event_t&>(event));
            break;
        default:
            // Errors (for instance a requestor window that went away) end nothing.
            break;
        }
    }

    // ---- small X helpers -------------------------------------------------

    base::Result<xcb_window_t> selection_owner(xcb_atom_t selection)
    {
        // XCB_WINDOW_NONE is a successful result here and means that nobody owns the selection;
        // callers have to test for it.
        xcb_generic_error_t* error = nullptr;
        XcbReply<xcb_get_selection_owner_reply_t> reply(
            xcb_get_selection_owner_reply(x_.get(), xcb_get_selection_owner(x_.get(), selection), &error));
        if (!reply)
            return x_.request_failure(error, "GetSelectionOwner");
        return reply->owner;
    }

    // A server timestamp, from the PropertyNotify of an empty append to our window.
    base::Result<xcb_timestamp_t> server_time()
    {
        xcb_change_property(x_.get(), XCB_PROP_MODE_APPEND, window_, atoms_.time_property, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(x_.get());
        for (;;) {
            // This waits only for the server's echo of our own change, not for another client. It
            // depends on window_ having PropertyChange selected; without that the event would
            // never come.
            XcbReply<xcb_generic_event_t> event(xcb_wait_for_event(x_.get()));
            if (!event)
                return base::make_error(x_.check() ? kLostConnection : x_.check().error());
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(*event);
                if (change.window == window_ && change.atom == atoms_.time_property)
                    return change.time;
            }
            // Unrelated events met on the way, such as requests for our content, are kept for
            // next_event() instead of being lost.
            deferred_.push_back(std::move(event));
        }
    }

    // Reads and deletes a property of our window.
    std::optional<Received> take_property(xcb_atom_t property)
    {
        // The length is in 4-byte units, so the limit is close to 2 GB. The server deletes a
        // property only when the whole value was returned, and INCR owners wait for that deletion.
        // A property that does not exist still gives a reply, with type None and no bytes; nullopt
        // means that the request itself failed.
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            x_.get(), xcb_get_property(x_.get(), 1, window_, property, XCB_ATOM_ANY, 0, 0x1FFFFFFF), nullptr));
        if (!reply)
            return std::nullopt;
        auto* value = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
        return Received{reply->type, Bytes(value, value + xcb_get_property_value_length(reply.get()))};
    }

    void notify_requestor(const xcb_selection_request_event_t& request, xcb_atom_t property)
    {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        xcb_send_event(x_.get(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    }

    // ---- writing ----------------------------------------------------------

    base::Result<void> take_selection(std::shared_ptr<Content> content)
    {
        auto time = server_time();
        if (!time)
            return base::make_error(time.error());
        // The real server time is needed, not CurrentTime: it becomes acquired_, against which
        // later requests are compared and which the TIMESTAMP target reports.
        xcb_set_selection_owner(x_.get(), window_, atoms_.clipboard, *time);
        // SetSelectionOwner has no reply, and the server silently ignores it when the time is
        // older than the last change, so the owner is asked for explicitly.
        auto owner = selection_owner(atoms_.clipboard);
        if (!owner)
            return base::make_error(owner.error());
        if (*owner != window_)
            return base::make_error("clipboard: the X server did not give us the selection");
        // Replaced only after ownership is confirmed; a failure above leaves the previous content
        // and its time as they were.
        content_ = std::move(content);
        acquired_ = *time;
        return {};
    }

    base::Result<void> give_up_selection()
    {
        auto time = server_time();
        if (!time)
            return base::make_error(time.error());
        // Setting the owner to None empties the clipboard whoever owns it, so this also clears
        // content that belongs to another client.
        xcb_set_selection_owner(x_.get(), XCB_WINDOW_NONE, atoms_.clipboard, *time);
        content_.reset();
        return x_.round_trip();
    }

    // ---- serving what we own ------------------------------------------------

    std::vector<xcb_atom_t> data_targets() const
    {
        if (!content_)
            return {};
        if (std::holds_alternative<ClipboardImage>(*content_))
            return {atoms_.image_png};
        // This list is what TARGETS advertises and what a manager is asked to save, so each entry
        // needs a matching branch in serve().
        return {atoms_.utf8_string, XCB_ATOM_STRING, atoms_.text, atoms_.text_plain_utf8};
    }

    void answer_request(const xcb_selection_request_event_t& request)
    {
        // Obsolete clients name no property: the target serves as one.
        xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
        // Requests dated before we took the selection were meant for the previous owner and are
        // refused; CurrentTime carries no date and is accepted.
        bool ours = request.selection == atoms_.clipboard && request.owner == window_ && content_ &&
                    (request.time == XCB_CURRENT_TIME || request.time >= acquired_);
        if (!ours) {
            notify_requestor(request, XCB_ATOM_NONE);
            return;
        }
        // The property is written before the notification goes out, because the requestor reads it
        // as soon as it is told. None in the notification means refusal.
        bool served = request.target == atoms_.multiple ? serve_multiple(request.requestor, property)
                                                         : serve(request.requestor, request.target, property);
        notify_requestor(request, served ? property : xcb_atom_t{XCB_ATOM_NONE});
    }

    bool serve_multiple(xcb_window_t requestor, xcb_atom_t property)
    {
        auto pairs_bytes = x_.read_property(requestor, property, XCB_ATOM_ANY);
        if (!pairs_bytes || pairs_bytes->size() < 8)
            return false;
        // The property holds (target, property) pairs of 4-byte atoms. With 22 bytes this gives 5
        // atoms: the loop serves the pairs at 0 and 2 and leaves the fifth atom alone.
        std::vector<xcb_atom_t> pairs(pairs_bytes->size() / 4);
        std::memcpy(pairs.data(), pairs_bytes->data(), pairs.size() * 4);
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
            if (pairs[i] == atoms_.multiple || !serve(requestor, pairs[i], pairs[i + 1]))
                pairs[i + 1] = XCB_ATOM_NONE;
        xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, requestor, property, atoms_.atom_pair, 32,
                            static_cast<std::uint32_t>(pairs.size()), pairs.data());
        return true;
    }

    bool serve(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property)
    {
        if (target == atoms_.targets) {
            std::vector<xcb_atom_t> list = {atoms_.targets, atoms_.timestamp, atoms_.multiple};
            auto data = data_targets();
            list.insert(list.end(), data.begin(), data.end());
            xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                                static_cast<std::uint32_t>(list.size()), list.data());
            return true;
        }
        if (target == atoms_.timestamp) {
            xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1,
                                &acquired_);
            return true;
        }
        if (const auto* image = std::get_if<ClipboardImage>(content_.get())) {
            if (target != atoms_.image_png)
                return false;
            send_data(requestor, property, target, std::make_shared<const Bytes>(image->png));
            return true;
        }
        // Dereferencing content_ relies on answer_request() having refused the request when there
        // is no content.
        const auto& text = std::get<std::string>(*content_);
        // The STRING target stands for Latin-1, so the text is converted. TEXT leaves the encoding
        // to the owner, so the answer below names UTF8_STRING as the actual type.
        if (target == XCB_ATOM_STRING)
            send_data(requestor, property, target, std::make_shared<const Bytes>(to_bytes(base::utf8_to_latin1(text))));
        else if (target == atoms_.utf8_string || target == atoms_.text_plain_utf8 || target == atoms_.text)
            send_data(requestor, property, target == atoms_.text ? atoms_.utf8_string : target,
                      std::make_shared<const Bytes>(to_bytes(text)));
        else
            return false;
        return true;
    }

    // Below 65536 bytes the value goes out in one property. From exactly that size on, only its
    // size is announced under the INCR type and send_next_piece() delivers the bytes as the
    // requestor asks for them.
    void send_data(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, std::shared_ptr<const Bytes> data)
    {
        if (data->size() < kIncrPiece) {
            xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, requestor, property, type, 8,
                                static_cast<std::uint32_t>(data->size()), data->data());
            return;
        }
        // The requestor's deletion of the INCR property asks for the first piece.
        std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // Selected before the INCR property is written, so that its deletion cannot be missed. An
        // event mask belongs to one client, so the requestor's own selection of events is
        // untouched.
        xcb_change_window_attributes(x_.get(), requestor, XCB_CW_EVENT_MASK, &events);
        auto size = static_cast<std::uint32_t>(data->size());
        xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, requestor, property, atoms_.incr, 32, 1, &size);
        outgoing_.push_back(OutgoingTransfer{requestor, property, type, std::move(data), 0,
                                             Clock::now() + kOutgoingIdleWait});
    }

    void send_next_piece(OutgoingTransfer& transfer)
    {
        // For 150000 bytes the calls send 65536, 65536, 18928 and finally 0 bytes. The last one is
        // required even when the size is an exact multiple of the piece, because the empty
        // property is how the receiver learns that the data is complete.
        std::size_t length = std::min(kIncrPiece, transfer.data->size() - transfer.offset);
        xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, transfer.type, 8,
                            static_cast<std::uint32_t>(length), transfer.data->data() + transfer.offset);
        transfer.offset += length;
        transfer.deadline = Clock::now() + kOutgoingIdleWait;
        if (length == 0)
            transfer.data.reset();  // the empty piece ends the transfer
    }

    void on_property_notify(const xcb_property_notify_event_t& change)
    {
        // The INCR announcement also raises a NewValue event, but it arrives ahead of the
        // SelectionNotify, while incremental is still false, and so is not mistaken for a piece.
        if (change.window == window_ && change.atom == atoms_.read_property &&
            change.state == XCB_PROPERTY_NEW_VALUE && !reads_.empty() && reads_.front().incremental) {
            take_incremental_piece();
            return;
        }
        if (change.state != XCB_PROPERTY_DELETE)
            return;
        // One deletion asks for one piece, so the search stops at the first match. The erase comes
        // after the loop because removing an element inside it would invalidate the iteration.
        for (auto& transfer : outgoing_)
            if (transfer.requestor == change.window && transfer.property == change.atom && transfer.data) {
                send_next_piece(transfer);
                break;
            }
        std::erase_if(outgoing_, [](const OutgoingTransfer& t) { return !t.data; });
        stop_watching(change.window);
    }

    void stop_watching(xcb_window_t requestor)
    {
        // A requestor may have several transfers running, for instance after MULTIPLE, so its
        // events are dropped only when the last one is gone. Our own window comes here too, since
        // take_property() deletes properties on it; clearing its mask would leave server_time()
        // waiting for an event that never comes.
        bool still_used = std::any_of(outgoing_.begin(), outgoing_.end(),
                                      [&](const OutgoingTransfer& t) { return t.requestor == requestor; });
        if (still_used || requestor == window_)
            return;
        std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(x_.get(), requestor, XCB_CW_EVENT_MASK, &none);
    }

    // ---- reading someone else's selection ----------------------------------

    void start_read(ReadKind kind, Reply<Received> reply)
    {
        // In order of preference: Latin-1 STRING is tried only when the owner refuses UTF8_STRING.
        std::vector<xcb_atom_t> targets = kind == ReadKind::text
                                              ? std::vector<xcb_atom_t>{atoms_.utf8_string, XCB_ATOM_STRING}
                                              : std::vector<xcb_atom_t>{atoms_.image_png};
        reads_.push_back(PendingRead{kind, std::move(targets), 0, false, false, {}, {}, std::move(reply)});
        // With other reads ahead, nothing starts now; finish_read() gets to this one in turn. One
        // at a time is needed because all reads share read_property.
        if (reads_.size() == 1)
            begin_front_read();
    }

    void begin_front_read()
    {
        // Goes through the queue until a read has to wait for another client or none is left.
        // finish_read() pops the front and calls back into this function, so the reference taken
        // below is dead afterwards and the condition looks at the front afresh.
        while (!reads_.empty() && !reads_.front().started) {
            auto& read = reads_.front();
            auto owner = selection_owner(atoms_.clipboard);
            if (!owner) {
                finish_read(base::make_error(owner.error()));
            } else if (*owner == XCB_WINDOW_NONE) {
                finish_read(base::make_error("clipboard: the clipboard is empty"));
            } else if (*owner == window_) {
                finish_read(local_answer(read.kind));
            } else {
                read.started = true;
                request_conversion(read);
            }
        }
    }

    void request_conversion(PendingRead& read)
    {
        // Removes whatever an earlier read left behind, so that an old value is not taken for the
        // new answer.
        xcb_delete_property(x_.get(), window_, atoms_.read_property);
        xcb_convert_selection(x_.get(), window_, atoms_.clipboard, read.targets[read.target], atoms_.read_property,
                              XCB_CURRENT_TIME);
        read.deadline = Clock::now() + kOwnerAnswerWait;
    }

    base::Result<Received> local_answer(ReadKind kind) const
    {
        if (content_ && kind == ReadKind::text)
            if (const auto* text = std::get_if<std::string>(content_.get()))
                return Received{atoms_.utf8_string, to_bytes(*text)};
        if (content_ && kind == ReadKind::image)
            if (const auto* image = std::get_if<ClipboardImage>(content_.get()))
                return Received{atoms_.image_png, image->png};
        return no_such_form(kind);
    }

    static base::Error no_such_form(ReadKind kind)
    {
        return base::make_error(kind == ReadKind::text ? "clipboard: the clipboard holds no text"
                                                        : "clipboard: the clipboard holds no image");
    }

    // Destroys the front read, so callers must not touch a reference to it afterwards. The result
    // is taken by value for that reason: it may have been moved out of that very read.
    void finish_read(base::Result<Received> result)
    {
        reads_.front().reply->set_value(std::move(result));
        reads_.pop_front();
        begin_front_read();
    }

    void on_selection_notify(const xcb_selection_notify_event_t& notify)
    {
        if (notify.requestor != window_)
            return;
        // Any answer from the manager, saved or refused, ends the wait; the callers are not told
        // which it was.
        if (notify.selection == atoms_.clipboard_manager) {
            if (hand_over_)
                finish_hand_over();
            return;
        }
        if (notify.selection != atoms_.clipboard || reads_.empty() || !reads_.front().started ||
            reads_.front().incremental)
            return;
        auto& read = reads_.front();
        if (notify.target != read.targets[read.target])
            return;  // the late answer to a conversion that timed out
        // The owner refused this form. The same read goes on with the next target and a new
        // deadline, so a text read can wait up to twice before it fails.
        if (notify.property == XCB_ATOM_NONE) {
            if (++read.target < read.targets.size())
                request_conversion(read);
            else
                finish_read(no_such_form(read.kind));
            return;
        }
        auto value = take_property(notify.property);
        if (!value)
            finish_read(base::make_error(kLostConnection));
        else if (value->type == atoms_.incr) {
            // take_property() has just deleted the announcement, which is the owner's signal to
            // send the first piece. Its value, a size, is not used.
            read.incremental = true;
            read.deadline = Clock::now() + kOwnerAnswerWait;
        } else
            finish_received(std::move(*value));
    }

    // Some owners answer every target with the one form they hold: a text
    // read must not take an image for text, nor the other way round.
    bool is_form_of(ReadKind kind, xcb_atom_t type) const
    {
        if (kind == ReadKind::image)
            return type == atoms_.image_png;
        return type == atoms_.utf8_string || type == XCB_ATOM_STRING || type == atoms_.text ||
               type == atoms_.text_plain_utf8;
    }

    void finish_received(Received received)
    {
        auto kind = reads_.front().kind;
        if (is_form_of(kind, received.type))
            finish_read(std::move(received));
        else
            finish_read(no_such_form(kind));
    }

    void take_incremental_piece()
    {
        auto& read = reads_.front();
        auto piece = take_property(atoms_.read_property);
        if (!piece) {
            finish_read(base::make_error(kLostConnection));
            return;
        }
        // An empty piece closes the transfer, and its type is taken as the type of the whole.
        // Every other piece is appended and renews the deadline, so a long transfer may take any
        // time as long as it keeps moving.
        if (piece->bytes.empty()) {
            read.received.type = piece->type;
            finish_received(std::move(read.received));
            return;
        }
        read.received.bytes.insert(read.received.bytes.end(), piece->bytes.begin(), piece->bytes.end());
        read.deadline = Clock::now() + kOwnerAnswerWait;
    }

    // ---- hand-over to a clipboard manager -----------------------------------

    bool begin_hand_over(std::shared_ptr<std::promise<void>> done)
    {
        // A true result means that finish_hand_over() will release the caller; on false the caller
        // has to set the promise itself.
        if (hand_over_) {
            hand_over_->done.push_back(std::move(done));
            return true;
        }
        if (!content_)
            return false;
        // Most desktops run no manager: one round trip tells, after every capture.
        auto manager = selection_owner(atoms_.clipboard_manager);
        if (!manager || *manager == XCB_WINDOW_NONE)
            return false;
        // content_ can outlive ownership for a moment, until the SelectionClear event is handled,
        // so the server is asked before a manager is told to save.
        auto owner = selection_owner(atoms_.clipboard);
        if (!owner || *owner != window_)
            return false;
        auto targets = data_targets();
        // The property lists the forms to save and has to be in place before the conversion that
        // names it. The manager then fetches the data with ordinary requests, which the loop
        // answers while the hand-over is pending.
        xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, window_, atoms_.save_property, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(targets.size()), targets.data());
        xcb_convert_selection(x_.get(), window_, atoms_.clipboard_manager, atoms_.save_targets, atoms_.save_property,
                              XCB_CURRENT_TIME);
        hand_over_ = HandOver{{std::move(done)}, Clock::now() + kHandOverWait};
        return true;
    }

    void finish_hand_over()
    {
        for (auto& done : hand_over_->done)
            done->set_value();
        hand_over_.reset();
    }

    XcbConnection x_;
    Atoms atoms_;
    xcb_window_t window_;
    int wake_fd_;

    std::mutex queue_mutex_;
    std::deque<Task> tasks_;
    // Guarded by queue_mutex_ and never set back to true; instance() replaces a service that has
    // ended.
    bool running_ = true;

    // Service thread only.
    std::shared_ptr<const Content> content_;
    xcb_timestamp_t acquired_ = XCB_CURRENT_TIME;
    std::deque<XcbReply<xcb_generic_event_t>> deferred_;
    std::deque<PendingRead> reads_;
    std::vector<OutgoingTransfer> outgoing_;
    std::optional<HandOver> hand_over_;
};

base::Result<std::shared_ptr<ClipboardService>> ClipboardService::instance(bool start)
{
    static std::mutex mutex;
    static std::shared_ptr<ClipboardService> current;
    // Held through the whole start, so that two threads opening the clipboard together end up with
    // one service and one connection.
    std::lock_guard guard(mutex);
    if (current) {
        std::lock_guard running(current->queue_mutex_);
        if (current->running_)
            return current;
    }
    if (!start)
        return base::make_error("clipboard: the service is not running");
    auto x = XcbConnection::connect();
    if (!x)
        return base::make_error(x.error());
    xcb_screen_t* screen = x->screen();
    if (!screen)
        return base::make_error("clipboard: the X display has no screen");
    auto atoms = intern_atoms(*x);
    if (!atoms)
        return base::make_error(atoms.error());
    // Non-blocking, so that reading the counter cannot stall the loop.
    int wake_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd < 0)
        return base::Error::from_errno("clipboard: eventfd");
    // The window is never mapped; it exists to own selections and carry properties, which an
    // input-only window can do. That class requires zero depth and zero border width.
    // PropertyChange is selected from the start because server_time() and incoming INCR pieces
    // depend on it.
    xcb_window_t window = xcb_generate_id(x->get());
    std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x->get(), XCB_COPY_FROM_PARENT, window, screen->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    // Brings out a failure before the service exists. The descriptor has no owner yet, hence the
    // close by hand.
    if (auto done = x->round_trip(); !done) {
        ::close(wake_fd);
        return base::make_error(done.error());
    }
    current = std::make_shared<ClipboardService>(std::move(*x), *atoms, window, wake_fd);
    // The thread holds its own reference, so the service outlives both its replacement in current
    // and the last Clipboard for as long as the loop runs.
    std::thread([service = current] {
        pthread_setname_np(pthread_self(), "clipboard");
        shell::run_guarded([&] { service->run(); });
    }).detach();
    return current;
}

base::Result<Clipboard> Clipboard::open()
{
    auto service = ClipboardService::instance(true);
    if (!service)
        return base::make_error(service.error());
    return Clipboard(std::move(*service));
}

base::Result<std::string> Clipboard::read_text() const
{
    auto received = service_->read(ReadKind::text);
    if (!received)
        return base::make_error(received.error());
    std::string text(received->bytes.begin(), received->bytes.end());
    // STRING is Latin-1 by definition and is converted; the other types that is_form_of() lets
    // through are taken as UTF-8 already.
    return received->type == XCB_ATOM_STRING ? base::latin1_to_utf8(text) : text;
}

base::Result<ClipboardImage> Clipboard::read_image() const
{
    auto received = service_->read(ReadKind::image);
    if (!received)
        return base::make_error(received.error());
    return ClipboardImage{std::move(received->bytes)};
}

base::Result<void> Clipboard::write_text(std::string text) const { return service_->write(std::move(text)); }

base::Result<void> Clipboard::write_image(ClipboardImage image) const { return service_->write(std::move(image)); }

base::Result<void> Clipboard::clear() const { return service_->clear(); }

void hand_over_clipboard()
{
    // Passing false avoids opening a connection just to find that there is nothing to hand over.
    if (auto service = ClipboardService::instance(false))
        (*service)->hand_over();
}

} // namespace utils
