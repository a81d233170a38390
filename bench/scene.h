// The GL work both sides of a paint figure do: a clear and one smooth-shaded triangle.
#pragma once

void DrawTriangle(int width, int height);
