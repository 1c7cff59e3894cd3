// Every program of the project's own that reads another program's pixels or layout declares
// itself aware of the system DPI before it does anything else. An unaware program is given
// 96 DPI and a scaled picture of every aware window, as Windows and Wine from version 10 do; the
// program watched is aware, so the watcher must be too to see the window as it is painted.
#pragma once

// 1 when the process is DPI-aware from now on; a program that gets 0 stops, saying why.
int DeclareDpiAware();
