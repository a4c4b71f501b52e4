// Sound files played once, and the notices of their end. A channel ends in
// the audio thread (or in the main thread when it is stopped), but a
// listener is a script object: the end handler only queues the notice, and
// the main thread hands it on in its next frame.
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "sound/sample.h"
#include "sound/sound.h"
#include "sound/sound_server.h"
#include "ui/lua_action_listener.h"

namespace {

// The listener to tell when a channel that plays a file ends; under the
// audio lock.
std::map<int, LuaActionListener *> FileListeners;

// Listeners whose files have ended, oldest first; under NoticesMutex.
std::mutex NoticesMutex;
std::vector<LuaActionListener *> PendingNotices;

// The end handler of a file's channel, called with the audio lock held.
// The file's sample belongs to the channel.
void PlayFileFinished(int channel)
{
	const auto found = FileListeners.find(channel);
	if (found != FileListeners.end()) {
		if (found->second) {
			std::lock_guard<std::mutex> lock(NoticesMutex);
			PendingNotices.push_back(found->second);
		}
		FileListeners.erase(found);
	}
	delete ChannelSample(channel);
}

} // namespace

int PlayFile(const std::string &name, LuaActionListener *listener)
{
	CSample *sample = LoadSample(name);
	if (!sample) {
		return -1;
	}
	SoundServerLock lock;
	const int channel = PlaySample(sample);
	if (channel == -1) {
		delete sample;
		return -1;
	}
	SetChannelVolume(channel, 255);
	SetChannelEndHandler(channel, PlayFileFinished);
	FileListeners[channel] = listener;
	return channel;
}

void DeliverSoundNotices()
{
	// One at a time off the queue: a listener that a script action frees
	// leaves the queue at once (ForgetSoundListener). Notices queued while
	// these run wait for the next frame.
	size_t count;
	{
		std::lock_guard<std::mutex> lock(NoticesMutex);
		count = PendingNotices.size();
	}
	for (; count > 0; --count) {
		LuaActionListener *listener;
		{
			std::lock_guard<std::mutex> lock(NoticesMutex);
			if (PendingNotices.empty()) {
				return;
			}
			listener = PendingNotices.front();
			PendingNotices.erase(PendingNotices.begin());
		}
		listener->action("");
	}
}

void ForgetSoundListener(const LuaActionListener *listener)
{
	{
		SoundServerLock lock;
		for (auto &entry : FileListeners) {
			if (entry.second == listener) {
				entry.second = nullptr;
			}
		}
	}
	std::lock_guard<std::mutex> lock(NoticesMutex);
	PendingNotices.erase(std::remove(PendingNotices.begin(), PendingNotices.end(), listener),
	                     PendingNotices.end());
}
