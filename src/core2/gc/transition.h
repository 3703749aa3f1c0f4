#pragma once
/* Screen transitions. */

/* Whether no screen transition runs. */
bool transition_is_idle(void);
