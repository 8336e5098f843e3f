/*
 * Keeps one connection to the sound server and turns Pulse's asynchronous requests into blocking
 * calls. A request passes a small query struct on the caller's stack as userdata, its callback
 * fills the struct on Pulse's thread and signals the loop, and wait sleeps until the operation has
 * ended. The mainloop lock protects all of this: the waiting thread gives it up only while asleep.
 * One answer that takes too long marks the session as stalled for good, after which requests no
 * longer wait and isGood is false.
 */
#include "platform/sound/module/PulseSession.h"

#include <pulse/rtclock.h>

namespace quellora::platform {

namespace {

struct Deadline {
    pa_threaded_mainloop* loop;
    bool passed = false;
};

void onDeadline(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata)
{
    auto* deadline = static_cast<Deadline*>(userdata);
    deadline->passed = true;
    // The 0 means that Pulse's thread does not pause for the waiter to acknowledge the signal; the
    // callbacks here leave nothing behind that would need it.
    pa_threaded_mainloop_signal(deadline->loop, 0);
}

std::string propertyOf(const pa_proplist* properties, const char* key)
{
    const char* value = pa_proplist_gets(properties, key);
    return value ? value : "";
}

struct SinkQuery {
    pa_threaded_mainloop* loop;
    std::vector<SinkInfo> sinks;
};

// Called once per sink and then a last time with eol set, positive at the end of the list and
// negative on an error. Only that last call wakes the waiter, and after an error the list may be
// empty.
void onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata)
{
    auto* query = static_cast<SinkQuery*>(userdata);
    if (eol || !info) {
        pa_threaded_mainloop_signal(query->loop, 0);
        return;
    }
    // The info and its strings are valid only during this callback, so everything is copied.
    SinkInfo sink;
    sink.name = info->name ? info->name : "";
    sink.description = info->description ? info->description : "";
    sink.index = info->index;
    if (info->active_port) {
        sink.activePortType = static_cast<int>(info->active_port->type);
        sink.activePortName = info->active_port->name ? info->active_port->name : "";
    }
    sink.formFactor = propertyOf(info->proplist, PA_PROP_DEVICE_FORM_FACTOR);
    sink.profileName = propertyOf(info->proplist, PA_PROP_DEVICE_PROFILE_NAME);
    sink.bus = propertyOf(info->proplist, PA_PROP_DEVICE_BUS);
    // The values array has a fixed size, and only its first `channels` entries mean anything.
    sink.channelVolumes.assign(info->volume.values, info->volume.values + info->volume.channels);
    sink.channelMap = info->channel_map;
    sink.muted = info->mute != 0;
    sink.latencyUsec = info->latency;
    query->sinks.push_back(std::move(sink));
}

struct NameQuery {
    pa_threaded_mainloop* loop;
    std::optional<std::string> name;
};

void onServerInfo(pa_context*, const pa_server_info* info, void* userdata)
{
    auto* query = static_cast<NameQuery*>(userdata);
    // A server without a default sink may give a null or an empty name; both leave the query's
    // name unset.
    if (info && info->default_sink_name && *info->default_sink_name)
        query->name = info->default_sink_name;
    pa_threaded_mainloop_signal(query->loop, 0);
}

struct SuccessAnswer {
    pa_threaded_mainloop* loop;
    bool success = false;
};

void onSuccess(pa_context*, int success, void* userdata)
{
    auto* answer = static_cast<SuccessAnswer*>(userdata);
    answer->success = success != 0;
    pa_threaded_mainloop_signal(answer->loop, 0);
}

} // namespace

std::shared_ptr<PulseSession> PulseSession::connect(Hooks hooks, std::chrono::milliseconds timeout,
                                                    const std::string& server)
{
    // On each early return below, the destructor releases whatever had been created by then, which
    // is why it checks the loop and the context for null.
    std::shared_ptr<PulseSession> session(new PulseSession());
    session->m_hooks = std::move(hooks);
    session->m_loop = pa_threaded_mainloop_new();
    if (!session->m_loop)
        return nullptr;
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Quellora");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "com.dovrel.app");
    session->m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(session->m_loop), "Quellora", props);
    pa_proplist_free(props);
    if (!session->m_context)
        return nullptr;
    // The callback is set before connecting so that no change of state is missed. Until the loop
    // is started no other thread runs, so no lock is needed up to there.
    pa_context_set_state_callback(session->m_context, &PulseSession::onContextState, session.get());
    if (pa_context_connect(session->m_context, server.empty() ? nullptr : server.c_str(), PA_CONTEXT_NOAUTOSPAWN,
                           nullptr)
        < 0)
        return nullptr;
    if (pa_threaded_mainloop_start(session->m_loop) < 0)
        return nullptr;

    // Declared after the session, so a failed return unlocks before the destructor stops the loop;
    // stopping it with the lock held would deadlock.
    Lock lock(*session);
    bool timedOut = false;
    const bool ready = session->waitWithin(
        [context = session->m_context] { return pa_context_get_state(context) == PA_CONTEXT_READY; }, timeout,
        timedOut);
    if (!ready)
        return nullptr;

    // Subscribing needs a ready context, so it comes after the wait. The answer is not awaited;
    // releasing the operation does not cancel it.
    pa_context_set_subscribe_callback(session->m_context, &PulseSession::onSubscription, session.get());
    const auto mask = static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
    if (pa_operation* op = pa_context_subscribe(session->m_context, mask, nullptr, nullptr))
        pa_operation_unref(op);
    return session;
}

PulseSession::~PulseSession()
{
    // The loop's thread is stopped first, so nothing below can race with a callback and no lock is
    // needed. The callbacks are removed before the disconnect because that changes the context's
    // state, which would otherwise be reported as a lost connection.
    if (m_loop)
        pa_threaded_mainloop_stop(m_loop);
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_loop)
        pa_threaded_mainloop_free(m_loop);
}

void PulseSession::onContextState(pa_context* context, void* userdata)
{
    auto* self = static_cast<PulseSession*>(userdata);
    const pa_context_state_t state = pa_context_get_state(context);
    // The exchange lets the lost hook run at most once, even if several bad states follow. Waiters
    // are signalled on every change, so that a broken connection ends their wait at once.
    if (!PA_CONTEXT_IS_GOOD(state) && self->m_hooks.lost && !self->m_lostReported.exchange(true))
        self->m_hooks.lost();
    pa_threaded_mainloop_signal(self->m_loop, 0);
}

// The kind of event and the sink's index are not passed on, so the hook's owner has to query again
// to learn what changed.
void PulseSession::onSubscription(pa_context*, pa_subscription_event_type_t, std::uint32_t, void* userdata)
{
    auto* self = static_cast<PulseSession*>(userdata);
    if (self->m_hooks.changed)
        self->m_hooks.changed();
}

bool PulseSession::isGood() const
{
    Lock lock(*this);
    return !m_stalled && pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

void PulseSession::clearHooks()
{
    // Pulse's thread runs callbacks with this lock held, so once another thread returns from here
    // no hook is running and none will start.
    Lock lock(*this);
    m_hooks = {};
}

bool PulseSession::waitWithin(const std::function<bool()>& done, std::chrono::milliseconds timeout, bool& timedOut)
{
    Deadline deadline{m_loop};
    const auto micros = static_cast<pa_usec_t>(std::chrono::microseconds(timeout).count());
    // The timer points at a deadline on this stack frame, so it has to be freed before the return.
    pa_time_event* timer = pa_context_rttime_new(m_context, pa_rtclock_now() + micros, &onDeadline, &deadline);
    bool finished = done();
    while (!finished && PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)) && !deadline.passed) {
        // The wait releases the lock while asleep and may wake for a signal meant for something
        // else, so the condition is checked again each time.
        pa_threaded_mainloop_wait(m_loop);
        finished = done();
    }
    if (timer)
        pa_threaded_mainloop_get_api(m_loop)->time_free(timer);
    // A condition that came true just as the time ran out counts as finished, and a broken
    // connection is not a timeout.
    timedOut = !finished && deadline.passed;
    return finished;
}

bool PulseSession::waitUntil(const std::function<bool()>& done)
{
    // A stalled session gets a single check, so a series of requests does not cost 3 seconds each.
    if (m_stalled)
        return done();
    bool timedOut = false;
    const bool finished = waitWithin(done, answerTimeout, timedOut);
    if (timedOut)
        m_stalled = true;
    return finished;
}

bool PulseSession::wait(pa_operation* operation)
{
    if (!operation)
        return false;
    // Cancelling guarantees that the callback will not run later, when the query struct it writes
    // to has left the caller's stack. The state is then CANCELLED, so the result is false.
    if (!waitUntil([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; }))
        pa_operation_cancel(operation);
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    return done;
}

std::optional<std::string> PulseSession::defaultSinkName()
{
    Lock lock(*this);
    NameQuery query{m_loop, std::nullopt};
    if (!wait(pa_context_get_server_info(m_context, &onServerInfo, &query)))
        return std::nullopt;
    return query.name;
}

// An empty list can mean that there are no sinks or that the request failed.
std::vector<SinkInfo> PulseSession::sinks()
{
    Lock lock(*this);
    SinkQuery query{m_loop, {}};
    if (!wait(pa_context_get_sink_info_list(m_context, &onSinkInfo, &query)))
        return {};
    return query.sinks;
}

Result<SinkInfo> PulseSession::sink(const std::string& name)
{
    Lock lock(*this);
    SinkQuery query{m_loop, {}};
    // An unknown name still completes the operation, only without a sink, so the empty list has to
    // be checked as well.
    if (!wait(pa_context_get_sink_info_by_name(m_context, name.c_str(), &onSinkInfo, &query)) || query.sinks.empty())
        return Result<SinkInfo>::failure(lastError());
    return query.sinks.front();
}

Status PulseSession::setSinkVolume(const std::string& name, const std::vector<pa_volume_t>& channels)
{
    // The upper bound protects the fixed array in pa_cvolume, which holds PA_CHANNELS_MAX values.
    if (channels.empty() || channels.size() > PA_CHANNELS_MAX)
        return Status::failure("no volume to set");
    pa_cvolume volume;
    pa_cvolume_init(&volume);
    volume.channels = static_cast<std::uint8_t>(channels.size());
    for (std::size_t i = 0; i < channels.size(); ++i)
        volume.values[i] = channels[i];
    if (!pa_cvolume_valid(&volume))
        return Status::failure("volume out of range");
    Lock lock(*this);
    return runForSuccess([&](pa_context_success_cb_t callback, void* userdata) {
        return pa_context_set_sink_volume_by_name(m_context, name.c_str(), &volume, callback, userdata);
    });
}

Status PulseSession::setSinkMute(const std::string& name, bool muted)
{
    Lock lock(*this);
    return runForSuccess([&](pa_context_success_cb_t callback, void* userdata) {
        return pa_context_set_sink_mute_by_name(m_context, name.c_str(), muted ? 1 : 0, callback, userdata);
    });
}

Status PulseSession::runForSuccess(const SuccessOperation& start)
{
    SuccessAnswer answer{m_loop};
    // A completed operation only means that the server answered; whether it agreed is in the
    // answer itself.
    if (wait(start(&onSuccess, &answer)) && answer.success)
        return Status::success();
    return Status::failure(lastError());
}

std::string PulseSession::lastError() const
{
    // Checked first because a request that got no answer need not have set an error on the
    // context.
    if (m_stalled)
        return "the sound server does not answer";
    const int error = pa_context_errno(m_context);
    return error == PA_OK ? "the sound server refused" : pa_strerror(error);
}

void PulseSession::wakeOnStreamChange(pa_stream*, void* loop)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

// The success flag is ignored: the waiter looks only at the operation's state.
void PulseSession::wakeOnStreamAnswer(pa_stream*, int, void* loop)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
}

} // namespace quellora::platform
