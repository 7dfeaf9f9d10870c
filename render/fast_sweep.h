#pragma once
// The render pass's sweep has two forms. The texel-by-texel sweep (render_pass.cpp) follows
// the steps one texel at a time. The fast sweep gives the same bytes, counts, host calls and
// view state with less work per texel: its row kernel (row_kernel.h) computes one latitude
// row in double with the margins of fast_margins.h, and this part schedules the rows:
// - the rows between two refreshes form a band; with a second CPU, one extra thread
//   computes rows of the band too, into per-row buffers that are written in sweep order, so
//   a pixel reached twice keeps the later texel, as in the steps;
// - after each row the view state (P, Phi, Theta, the colour), the counts and the gauge
//   are brought to where the steps have them.
// The kernel reads the view state once, when the sweep begins; ProcessMessages may change it
// (a nested pass), so after each one the sweep compares the set-up fields (view_fields.h)
// and hands over to the texel-by-texel sweep if anything changed. SetProgress and Repaint
// are assumed to change nothing.
// The angles' tables (sweep_tables.h) come from `tables` when given, and stay there for the
// next pass.

#include "render/render_pass.h"
#include "render/sweep_tables.h"

namespace terrella {

// The gauge after a latitude row: Trunc(((H − TexRow) · 100) / H).
void ReportProgress(RenderHost& host, int height, int texRow);

// The sweep from view.Theta and `texRow` on, in the fast form. Returns true when the sweep
// has finished; false when the fast form cannot take this view, or when the view state
// changed at a refresh point: the texel-by-texel sweep then goes on from `texRow`.
// A sparse `observer` (texel_visit.h) is shown the texels it asks about, on this thread.
bool RunFastSweep(TDraw3D& view, const Picture& texture, int width, int height, int firstColumn, int& texRow,
                  RenderHost& host, RenderCounts& counts, SweepTablesCache* tables = nullptr,
                  TexelObserver* observer = nullptr);

}  // namespace terrella
