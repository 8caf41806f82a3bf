// The translation unit that makes a precompiled header shared by several targets; the header is
// what it holds, so the unit itself is empty.
