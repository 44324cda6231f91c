#pragma once
// What the send queue does with a command while another of its kind still waits there (one the
// send thread has taken is no longer waiting): the rule a command builder gives
// (DeviceCommand::whileWaiting) and the link's queue keeps (WorkerSlot::push, link_queue.h).
// Any thread.

enum class WhileWaiting {
    Queue, ///< both are queued and go out in turn
    /// A read the program may ask for again and again: while a node of the same frame waits, the
    /// new one is not queued (the one waiting stands for both).
    Merge,
    /// A setting's newer value: a waiting node of the same setting pushed as Replace (the same frame
    /// but for its last data byte, the value: SameSetting in frame_codec.h) is dropped, and the new
    /// one is queued last.  Last, not in the old one's place: whatever was queued between the two
    /// (a reset, an automatic configuration, a relative step) still reaches the device before the
    /// newer value, so the device ends where it would without the merge.
    Replace,
};
