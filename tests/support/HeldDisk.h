#pragma once
// A disk that holds the writes of every thread but one, under SQLite: while
// held, a write of any other thread (the sync thread's) waits until the disk
// goes on; the holding thread's own writes pass and are counted. Installed as
// SQLite's default file layer (once per process).

namespace helddisk {

void install();
// The calling thread holds the disk (its write count starts again at 0), or
// lets it go on.
void hold(bool on);
// The holding thread's writes since it took hold.
int holderWrites();

}  // namespace helddisk
