#pragma once

#include <array>
#include <string_view>

// Examples of what a pasted link gives. The built-in self-test and the unit
// tests both walk them, so the two can never come to disagree on which links
// lead to a video.
namespace quellora::videoLinkExamples {

inline constexpr std::string_view video = "dQw4w9WgXcQ";

// Every form of link to `video` that is read.
inline constexpr auto linksToTheVideo = std::to_array<std::string_view>({
    "https://youtu.be/dQw4w9WgXcQ",
    "  https://youtu.be/dQw4w9WgXcQ\n",
    " https://www.youtube.com/live/dQw4w9WgXcQ ",
    "youtu.be/dQw4w9WgXcQ",
    "https://www.youtu.be/dQw4w9WgXcQ",
    "https://youtu.be/dQw4w9WgXcQ?si=AbCdEf123",
    "https://www.youtube.com/watch?v=dQw4w9WgXcQ",
    "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42s",
    "https://www.youtube.com/watch?list=PL1&v=dQw4w9WgXcQ&t=42s",
    "https://youtube.com/watch/?feature=share&v=dQw4w9WgXcQ",
    "www.youtube.com/watch?v=dQw4w9WgXcQ",
    "https://m.youtube.com/watch?v=dQw4w9WgXcQ",
    "https://m.youtube.com/watch?v=dQw4w9WgXcQ#t=10",
    "https://music.youtube.com/watch?v=dQw4w9WgXcQ",
    "https://music.youtube.com/watch?v=dQw4w9WgXcQ&list=y",
    "https://www.youtube.com/shorts/dQw4w9WgXcQ",
    "youtube.com/shorts/dQw4w9WgXcQ",
    "https://www.youtube.com/embed/dQw4w9WgXcQ",
    "https://youtube.com/embed/dQw4w9WgXcQ?autoplay=1",
    "https://www.youtube.com/live/dQw4w9WgXcQ",
    "https://www.youtube.com/v/dQw4w9WgXcQ",
    "https://a.b.youtube.com/shorts/dQw4w9WgXcQ/",
    "HTTPS://WWW.YOUTUBE.COM/watch?v=dQw4w9WgXcQ",
    "https://YOUTU.BE/dQw4w9WgXcQ",
    "http://www.youtube.com:443/watch?v=dQw4w9WgXcQ",
    "https://evil.example@youtu.be/dQw4w9WgXcQ",
});

// Texts that give no video: not links, links elsewhere, links to no video
// or to something that only looks like one.
inline constexpr auto textsWithoutVideo = std::to_array<std::string_view>({
    "",
    "   \n",
    "not a link",
    "dQw4w9WgXcQ",
    "https://youtu.be/",
    "https://youtu.be/short",
    "https://youtu.be/dQw4w9WgXc",
    "https://youtu.be/dQw4w9WgXcQQ",
    "https://youtu.be/dQw4w9WgX.Q",
    "https://youtu.be/dQw4w9WgXé",
    "https://youtu.be/dQw4w9WgX%3CQ",
    "https://www.youtube.com/watch",
    "https://www.youtube.com/watch?list=PL1",
    "https://www.youtube.com/watch?v=",
    "https://www.youtube.com/watch?v",
    "https://www.youtube.com/watch?V=dQw4w9WgXcQ",
    "https://www.youtube.com/watch?v=dQw4w9WgX.Q&v=dQw4w9WgXcQ",
    "https://www.youtube.com/",
    "https://www.youtube.com/@channel",
    "https://www.youtube.com/@channelname",
    "https://www.youtube.com/shorts",
    "https://www.youtube.com/playlist/dQw4w9WgXcQ",
    "https://www.youtube.com/dQw4w9WgXcQ",
    "https://youtube.com.example.net/watch?v=dQw4w9WgXcQ",
    "https://youtube.com.evil.example/watch?v=dQw4w9WgXcQ",
    "https://youtube.com.evil.example/shorts/dQw4w9WgXcQ",
    "https://videos.example.org/watch?v=dQw4w9WgXcQ",
    "https://notyoutube.com/watch?v=dQw4w9WgXcQ",
    "https://evilyoutu.be/dQw4w9WgXcQ",
    "https://m.youtu.be/dQw4w9WgXcQ",
    "https://youtu.be.evil.example/dQw4w9WgXcQ",
    "https://youtu.be@evil.example/dQw4w9WgXcQ",
    "https://www.youtube.com@evil.example/watch?v=dQw4w9WgXcQ",
    "https://evil.example/youtu.be/dQw4w9WgXcQ",
    "https://evil.example/?u=https://youtu.be/dQw4w9WgXcQ",
    "https://you tu.be/dQw4w9WgXcQ",
    "https://youtu.be:https/dQw4w9WgXcQ",
    "://youtu.be/dQw4w9WgXcQ",
    "https://[::1]/dQw4w9WgXcQ",
});

} // namespace quellora::videoLinkExamples
