; Controller definition for the default NC dialect: metric programs in 0.001 mm
; increments, lengths as written with or without a decimal point, G17 at start, offset
; memory type C. A G68 angle (R) and G51 scale factors (P, I, J, K) written without a
; decimal point count in thousandths (UNIT(DEG), UNIT(SCALE)): R45. turns 45 degrees,
; R45 turns 0.045 degrees.
; Lines that begin with no keyword (such as these) are ignored.
NAME(MAX20)= KIRNEX DEFAULT CONTROL
NAME COLOR= 255, 255, 255, 0, 64, 128
UNIT= 1/1000
UNIT(DEG)= 1/1000
UNIT(SCALE)= 1/1000
DECIMAL POINT= NORMAL
INITIAL PLANE= XY
RETURN LEVEL= INITIAL
ONLY G40= OFFSET
R-TOLERANCE= 0.01
SMOOTH ANGLE= 2.0
CHECK F0= YES
CHECK REVERSE ARC= YES
FEEDRATE= DIRECT
TOOL OFFSET MEMORY= C
G92MODE= NORMAL
G49MODE= NORMAL
G00MODE= LINE
OPTIONAL BLOCK SKIP= 1
STOP OPTION= NORMAL
STOP CHARACTER= M06
CYCLE(D)= 1.0
G83_D= 2.0
G73 CLEARANCE= 1.0
G83 CLEARANCE= 1.0
X-CODE= X
Y-CODE= Y
Z-CODE= Z
EOR= %
D-CODE VALUE= NORMAL
H-CODE VALUE= NORMAL
; Work offsets (mm): G54 puts the program origin on the block's top face.
MEMORY EXOFS= (0.000000,0.000000,0.000000)
MEMORY G54= (0.000000,0.000000,30.000000)
MEMORY G55= (50.000000,50.000000,30.000000)
; Reference point of G28 (machine coordinates, mm).
MEMORY REF-PT1= (0.000000,0.000000,300.000000)
; Tool radius offsets D (radius, wear) and length offsets H (length, wear), mm.
MEMORY D01= 5.000000,0.000000
MEMORY D02= 3.000000,0.000000
MEMORY D03= 2.000000,0.000000
MEMORY H01= 0.000000,0.000000
MEMORY H02= 0.000000,0.000000
MEMORY H03= 0.000000,0.000000
; Feed table for indirect feeds (mm/min).
MEMORY F1= 500
MEMORY F2= 1000
MEMORY F3= 2000
