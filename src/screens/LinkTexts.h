#pragma once
// What the operator is told about the link by the commands of several folders, written once so that they
// all say the same.

inline constexpr const char* kNotConnected = "未连接屏幕，请先点连接按钮。";
inline constexpr const char* kDisconnectFirst = "请先断开与字幕机的连接。";
inline constexpr const char* kShownCaption = "【字幕】 "; // before the caption the signs show
