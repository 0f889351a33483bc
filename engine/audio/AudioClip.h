#pragma once
// A sound clip: its name, its length in seconds and the device's copy of its
// samples. Clips are read from WAV files; the length comes from the file
// itself, so it is known on the silent device too.

#include <memory>
#include <string>

namespace engine::audio {

class AudioClip {
public:
    // "<assets>/Sounds/<name>.wav"; nullptr with a log line when the name is
    // refused or the file is missing or not a readable WAV file.
    static std::shared_ptr<AudioClip> LoadSound(const std::string& name);
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path);
    // A clip without samples that times like a real one (tests, placeholders).
    static std::shared_ptr<AudioClip> Silent(std::string name, float lengthSeconds);

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    const std::shared_ptr<void>& DeviceData() const { return _data; }

    AudioClip(std::string name, float length, std::shared_ptr<void> data)
        : _name(std::move(name)), _length(length), _data(std::move(data)) {}

private:
    std::string _name;
    float _length = 0.0f;
    std::shared_ptr<void> _data;
};

}  // namespace engine::audio
