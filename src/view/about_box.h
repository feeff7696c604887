#pragma once
// The About box (ABOUTBOXB): caption "Lindwell", the program icon, its name
// and version 2.0, and "&Ok".
namespace lw {

class TWindow;

void RunAboutBox(TWindow* parent);

} // namespace lw
