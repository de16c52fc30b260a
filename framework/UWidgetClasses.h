// The widget set's classes, registered by name so that a pane table can name them.
#pragma once

// Registers every widget class with the runtime-class registry that the view factory and the template
// interpreter make panes through; safe to call more than once.
void RegisterWidgetClasses();
